// Every manager of the game is one global object, defined here in one translation unit so that
// they are constructed in this order before the entry and destroyed in the reverse order after it.
#include "board/Playground.h"
#include "book/Interlevel.h"
#include "book/MeshManager.h"
#include "media/FileLibrary.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "media/StringsManager.h"
#include "media/TextureManager.h"
#include "media/TexturedFont.h"
#include "screens/Back.h"
#include "base/Profiles.h"
#include "base/Random.h"
#include "base/TickTable.h"
#include "ui/ControlsManager.h"

CFileLibrary g_fileLibrary;
CStringsManager g_stringsManager;
CControlsManager g_controlsManager;
CTexturedFontsManager g_fontsManager;
CParticleManager g_particleManager;
CSoundManager g_pSoundManager;
CBack g_back;
CTextureManager g_textureManager;
std::array<CMeshInstance, 5> g_meshInstances;
CMeshManager g_meshManager;
CPlayground g_playground;
CRandom g_random;
CInterlevel g_interlevel;
CTickTable g_tickTable(2000, 10);
std::vector<SUserRecord*> g_users;
