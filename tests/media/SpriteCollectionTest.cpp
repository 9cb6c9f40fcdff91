// The .bsx loader on small fixtures: flattening, defaults, lookups, refused files, the same-path
// rule and the device cycle of the textures.
#include <gtest/gtest.h>
#include "media/SpriteCollection.h"
#include "base/HashId.h"
#include "SpriteTestSupport.h"

using spritetest::HeadlessBatch;
using spritetest::TempFolder;

namespace {


// Two images; modules on both; frame modules with negative offsets and a full unsigned Flags;
// a frame with modules and points, a frame without modules; item names that the game ignores.
const char* const kFlattening = R"(<?xml version="1.0" encoding="utf-8"?>
<SpriteCollection Version="2">
  <Modules>
    <Module ImageIdx="0" X="2" Y="3" W="10" H="20"/>
    <Anything ImageIdx="1" X="5" Y="6" W="7" H="8"/>
    <Module/>
  </Modules>
  <FrameModules>
    <FrameModule ModuleIdx="0" OX="-5" OY="-10" Flags="4294967295"/>
    <!-- a comment is not an item -->
    <FrameModule ModuleIdx="1" OX="8" OY="-2"/>
    <X ModuleIdx="2"/>
  </FrameModules>
  <Frames>
    <Frame BBoxX="-4" BBoxY="-6" BBoxW="30" BBoxH="31">
      <FModules><FModule Idx="0"/><FModule Idx="1"/></FModules>
      <Points><Point X="3" Y="-4" Flags="-7"/><Point X="1" Y="2"/></Points>
    </Frame>
    <Frame/>
  </Frames>
  <AnimationFrames>
    <AnimationFrame FrameIdx="0" Duration="10" DX="3" DY="-2" Flags="7"/>
    <AnimationFrame FrameIdx="1"/>
  </AnimationFrames>
  <Animations>
    <Animation ID="ANIM_ONE" Flags="1"><Step Idx="0"/><Step Idx="1"/></Animation>
    <Animation ID="anim_two"><Step Idx="1"/></Animation>
    <Animation ID="ANIM_TWO" Flags="1"><Step Idx="0"/></Animation>
    <Animation><Step Idx="0"/></Animation>
  </Animations>
  <Image>one.png</Image>
  <Image>two.png</Image>
</SpriteCollection>)";

// The body goes in front of the single Image element, so 0 is the one valid ImageIdx in these
// files. The image itself need not exist on disk as long as the collection has no device.
std::string OneImageFile(const std::string& body, const std::string& image = "pic.png") {
    return "<SpriteCollection Version=\"2\">" + body + "<Image>" + image + "</Image></SpriteCollection>";
}


// Follows the references of kFlattening from end to end: an animation lists animation frames, an
// animation frame takes its box, points and module list from a frame, and a frame module takes
// image and source rectangle from a module. The loaded collection holds the resolved values in the
// lists for images, frame modules, animation frames and animations.
TEST(SpriteCollectionLoad, FlattensTheFileIntoFourLists) {
    TempFolder tmp;
    tmp.WriteText("sub dir/flat.bsx", kFlattening);
    SpriteCollection coll;
    const std::u16string path = tmp.Game("sub dir/flat.bsx");
    ASSERT_EQ(coll.loadSpriteXML(path.c_str()), S_OK);
    EXPECT_TRUE(coll.m_loaded);
    EXPECT_EQ(std::u16string(coll.m_path), path);

    ASSERT_EQ(coll.m_frameModules.size(), 3u);
    // Module 0 supplies the source rectangle, turned from position and size into edges: right is 2
    // + 10 = 12 and bottom is 3 + 20 = 23. The offsets and Flags come from the FrameModule
    // element.
    const FrameModule& fm0 = *coll.m_frameModules[0];
    EXPECT_EQ(fm0.imageIdx, 0);
    EXPECT_EQ(fm0.Flags, 0xFFFFFFFFu);
    EXPECT_EQ(fm0.OX, -5);
    EXPECT_EQ(fm0.OY, -10);
    EXPECT_EQ(fm0.source.left, 2);
    EXPECT_EQ(fm0.source.top, 3);
    EXPECT_EQ(fm0.source.right, 12);
    EXPECT_EQ(fm0.source.bottom, 23);
    // ModuleIdx 1 counts the element called Anything, so items are numbered by position and not by
    // tag name.
    EXPECT_EQ(coll.m_frameModules[1]->imageIdx, 1);
    EXPECT_EQ(coll.m_frameModules[1]->W, 7);
    // This one refers to the Module element without attributes. A missing number reads as 0, which
    // gives an empty rectangle on image 0.
    const FrameModule& defaults = *coll.m_frameModules[2];
    EXPECT_EQ(defaults.imageIdx, 0);
    EXPECT_EQ(defaults.source.right, 0);
    EXPECT_EQ(defaults.OX, 0);

    ASSERT_EQ(coll.m_animationFrames.size(), 2u);
    const AnimationFrame& af = *coll.m_animationFrames[0];
    EXPECT_EQ(af.Duration, 10);
    EXPECT_EQ(af.DX, 3);
    EXPECT_EQ(af.DY, -2);
    EXPECT_EQ(af.Flags, 7u);
    EXPECT_EQ(af.moduleCount, 2);
    // These are indices into m_frameModules, in the order of the FModule elements, and that order
    // is also the drawing order.
    EXPECT_EQ(af.modules, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(af.box.x, -4);
    EXPECT_EQ(af.box.h, 31);
    // Bounds over the modules: x from -5, right edge max(-5 + 10, 8 + 7) = 15; y from -10 to 10.
    EXPECT_EQ(af.bounds.x, -5);
    EXPECT_EQ(af.bounds.y, -10);
    EXPECT_EQ(af.bounds.w, 20);
    EXPECT_EQ(af.bounds.h, 20);
    ASSERT_EQ(af.hitPointCount, 2);
    EXPECT_EQ(af.hitPoints[0].X, 3);
    EXPECT_EQ(af.hitPoints[0].Y, -4);
    EXPECT_EQ(af.hitPoints[0].Flags, -7);
    // A frame without modules keeps inverted bounds. The size follows from a minimum of 100000 and
    // a maximum of -100000: -100000 - 100000 = -200000. Code that uses bounds has to expect a
    // negative width and height.
    const AnimationFrame& empty = *coll.m_animationFrames[1];
    EXPECT_EQ(empty.moduleCount, 0);
    EXPECT_EQ(empty.bounds.x, 100000);
    EXPECT_EQ(empty.bounds.y, 100000);
    EXPECT_EQ(empty.bounds.w, -200000);
    EXPECT_EQ(empty.bounds.h, -200000);

    ASSERT_EQ(coll.m_animations.size(), 4u);
    EXPECT_EQ(coll.m_animations[0]->id, HashId(u"ANIM_ONE", 8));
    EXPECT_EQ(coll.m_animations[0]->Flags & ANIM_FLAG_LOOP, ANIM_FLAG_LOOP);
    EXPECT_EQ(coll.m_animations[0]->frames, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(coll.m_animations[1]->Flags, 0u);
    // An animation without an ID is logged but still loads, with id 0, so the animations around it
    // keep their indices.
    EXPECT_EQ(coll.m_animations[3]->id, 0);
    EXPECT_NE(tmp.Log().find("Animation ID empty in file: "), std::string::npos);

    // Image paths: the folder up to its last backslash, then the Image text; no device, no texture.
    ASSERT_EQ(coll.m_images.size(), 2u);
    EXPECT_EQ(std::u16string(coll.m_images[1]->path), tmp.Game("sub dir/two.png"));
    EXPECT_EQ(coll.m_images[0]->texture, nullptr);
}

TEST(SpriteCollectionLoad, Lookups) {
    TempFolder tmp;
    tmp.WriteText("flat.bsx", kFlattening);
    SpriteCollection coll;
    ASSERT_EQ(coll.loadSpriteXML(tmp.Game("flat.bsx").c_str()), S_OK);

    EXPECT_EQ(coll.GetAnimIdx(u"anim_one"), 0);       // the hash ignores ASCII case
    EXPECT_EQ(coll.GetAnimIdx(u"ANIM_TWO"), 1);       // of two equal IDs the first wins
    EXPECT_EQ(coll.GetFrameCount(0), 2);
    // This is the BBox written in the file, not the bounds computed from the modules: for the same
    // step the box is 30 wide and the bounds are 20.
    const CRectXYWH box = coll.GetFrameRect(0, 0);
    EXPECT_EQ(box.x, -4);
    EXPECT_EQ(box.w, 30);
    // The arguments are animation, step and point, so this asks for the second point of the first
    // step.
    const HitPoint p = coll.GetHitPoint(0, 0, 1);
    EXPECT_EQ(p.X, 1);
    EXPECT_EQ(p.Y, 2);

    // An unknown name gives -1 and a log entry. The methods that take an animation index have to
    // cope with that value, as the GetFrameCount(-1) check below shows.
    EXPECT_EQ(coll.GetAnimIdx(u"NO_SUCH_ANIM"), -1);
    EXPECT_NE(tmp.Log().find("Couldn't find animation NO_SUCH_ANIM"), std::string::npos);
    const HitPoint none = coll.GetHitPoint(0, 1, 0);   // step 1 has no points
    EXPECT_EQ(none.X, 0);
    EXPECT_EQ(none.Y, 0);
    EXPECT_EQ(none.Flags, 0);
    EXPECT_NE(tmp.Log().find("Frame 1 of anim 0 doesn't have enough HitPoints!"), std::string::npos);
    // Indices that do not exist answer empty instead of reading outside the lists.
    EXPECT_EQ(coll.GetFrameCount(-1), 0);
    EXPECT_EQ(coll.GetFrameRect(9, 0).w, 0);
    // Animation 0 has steps 0 and 1, so 2 is the first index past the end.
    EXPECT_EQ(coll.FindStep(0, 2), nullptr);
}

TEST(SpriteCollectionLoad, FileWithoutImagesLoads) {
    TempFolder tmp;
    // Version "2.0" is accepted here and "2" in the other fixtures, so the check does not depend
    // on one exact spelling of the number.
    tmp.WriteText("bare.bsx", "<SpriteCollection Version=\"2.0\"/>");
    SpriteCollection coll;
    EXPECT_EQ(coll.loadSpriteXML(tmp.Game("bare.bsx").c_str()), S_OK);
    EXPECT_TRUE(coll.m_loaded);
    EXPECT_TRUE(coll.m_images.empty());
}

struct RefusedCase {
    const char* name;
    std::string content;        // empty: the file is not written at all
    // Part of the expected error.log text, looked up as a substring. A row may therefore leave out
    // the path or the end of a message.
    const char* logged;
};
// GoogleTest finds this overload through the namespace of RefusedCase. Without it, a failing case
// would be printed as raw bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class SpriteCollectionRefused : public ::testing::TestWithParam<RefusedCase> {};

// Several rows are refused late, after valid images or modules have been read, so the checks for
// empty lists make sure that a failed load leaves no partial result behind.
TEST_P(SpriteCollectionRefused, FailsAndLeavesNothingLoaded) {
    const RefusedCase& c = GetParam();
    TempFolder tmp;
    if (!c.content.empty()) tmp.WriteText("bad.bsx", c.content);
    SpriteCollection coll;
    EXPECT_EQ(coll.loadSpriteXML(tmp.Game("bad.bsx").c_str()), E_FAIL);
    EXPECT_FALSE(coll.m_loaded);
    EXPECT_TRUE(coll.m_images.empty());
    EXPECT_TRUE(coll.m_frameModules.empty());
    EXPECT_TRUE(coll.m_animationFrames.empty());
    EXPECT_TRUE(coll.m_animations.empty());
    EXPECT_NE(tmp.Log().find(c.logged), std::string::npos) << tmp.Log();
}

// One module, frame module, frame (with one point), step and animation, with extra attributes.
std::string WithNumbers(const std::string& module, const std::string& frameModule, const std::string& step,
                        const std::string& frame = "", const std::string& point = "") {
    // The index attributes are left out or 0, and there is one item of each kind, so the
    // references are valid once the text is wrapped by OneImageFile. That leaves the numbers
    // passed in as the sole reason for a refusal.
    return "<Modules><M " + module + "/></Modules><FrameModules><F " + frameModule +
           "/></FrameModules><Frames><Frame " + frame + "><FModules><I Idx=\"0\"/></FModules><Points><P " + point +
           "/></Points></Frame></Frames><AnimationFrames><A " + step +
           "/></AnimationFrames><Animations><A ID=\"A\"><S Idx=\"0\"/></A></Animations>";
}

std::string ManyModules(int count) {
    std::string body = "<Modules><M W=\"1\" H=\"1\"/></Modules><FrameModules><F/></FrameModules><Frames><Frame><FModules>";
    // The same frame module is repeated, so the limit applies to the number of references in a
    // frame and not to the number of different modules.
    for (int i = 0; i < count; ++i) body += "<I Idx=\"0\"/>";
    return OneImageFile(body + "</FModules></Frame></Frames>");
}

// The rows go from unreadable files and wrong versions through dangling indices, too many modules
// and image names with folders to numbers out of range. The index rows use the first value past
// the end: with one image, ImageIdx 1 is refused. HugeModuleX shows why ranges are checked before
// adding: 2147483000 + 2000 = 2147485000, above the 32-bit maximum of 2147483647. The name field
// becomes part of the test name, so it must be unique in this table and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, SpriteCollectionRefused,
    ::testing::Values(
        RefusedCase{"Missing", "", "Unable to load Sprites XML:"},
        RefusedCase{"NotXml", "this is not < xml", "Unable to load Sprites XML:"},
        RefusedCase{"Version1", "<SpriteCollection Version=\"1\"/>", "SpriteCollection XML wrong version:"},
        RefusedCase{"NoVersion", "<SpriteCollection/>", "SpriteCollection XML wrong version:"},
        RefusedCase{"OtherRoot", "<Sprites Version=\"2\"/>", "SpriteCollection XML wrong version:"},
        RefusedCase{"ImageIdx", OneImageFile("<Modules><M ImageIdx=\"1\"/></Modules>"), "module 0 refers to image 1"},
        RefusedCase{"ModuleIdx", OneImageFile("<Modules><M/></Modules><FrameModules><F ModuleIdx=\"1\"/></FrameModules>"),
                    "frame module 0 refers to module 1"},
        RefusedCase{"NegativeModuleIdx", OneImageFile("<Modules><M/></Modules><FrameModules><F ModuleIdx=\"-1\"/></FrameModules>"),
                    "frame module 0 refers to module -1"},
        RefusedCase{"FModuleIdx", OneImageFile("<Frames><Frame><FModules><I Idx=\"0\"/></FModules></Frame></Frames>"),
                    "frame 0 refers to frame module 0"},
        RefusedCase{"FrameIdx", OneImageFile("<Frames><Frame/></Frames><AnimationFrames><A FrameIdx=\"1\"/></AnimationFrames>"),
                    "animation frame 0 refers to frame 1"},
        RefusedCase{"StepIdx", OneImageFile("<Animations><A ID=\"X\"><S Idx=\"0\"/></A></Animations>"),
                    "animation 0 refers to animation frame 0"},
        RefusedCase{"TooManyModules", ManyModules(256), "frame 0 has 256 modules"},
        RefusedCase{"ImageLeavesFolder", OneImageFile("", "..\\..\\secret.png"), "unusable file name"},
        RefusedCase{"ImageInSubfolder", OneImageFile("", "a/b.png"), "unusable file name"},
        // Numbers that would overflow a later sum (the module's right edge, the frame's bounds).
        RefusedCase{"HugeModuleX", OneImageFile(WithNumbers("X=\"2147483000\" W=\"2000\"", "", "")),
                    "module 0 has X=2147483000, outside 0 .. 65536"},
        RefusedCase{"NegativeModuleWidth", OneImageFile(WithNumbers("W=\"-5\"", "", "")),
                    "module 0 has W=-5, outside 0 .. 65536"},
        RefusedCase{"HugeFrameModuleOffset", OneImageFile(WithNumbers("W=\"9\"", "OX=\"2147483647\"", "")),
                    "frame module 0 has OX=2147483647, outside -65536 .. 65536"},
        RefusedCase{"OffsetBeyond32Bits", OneImageFile(WithNumbers("", "OY=\"-99999999999\"", "")),
                    "frame module 0 has OY=-99999999999"},
        RefusedCase{"HugeBox", OneImageFile(WithNumbers("", "", "", "BBoxW=\"70000\"")),
                    "frame 0 has BBoxW=70000"},
        RefusedCase{"HugePoint", OneImageFile(WithNumbers("", "", "", "", "X=\"-2147483648\"")),
                    "frame 0 has X=-2147483648"},
        RefusedCase{"HugeDuration", OneImageFile(WithNumbers("", "", "Duration=\"2147483647\"")),
                    "animation frame 0 has Duration=2147483647, outside -16777216 .. 16777216"},
        RefusedCase{"HugeMove", OneImageFile(WithNumbers("", "", "DX=\"65537\"")),
                    "animation frame 0 has DX=65537"}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the range rows above: the limits themselves are allowed, so 65536 loads while
// a DX of 65537 is refused.
TEST(SpriteCollectionLoad, NumbersAtTheirLimitsLoad) {
    TempFolder tmp;
    tmp.WriteText("edge.bsx", OneImageFile(WithNumbers("X=\"65536\" Y=\"0\" W=\"65536\" H=\"65536\"",
                                                       "OX=\"-65536\" OY=\"65536\"",
                                                       "Duration=\"-16777216\" DX=\"65536\" DY=\"-65536\"",
                                                       "BBoxX=\"-65536\" BBoxW=\"65536\"", "X=\"65536\" Y=\"-65536\"")));
    SpriteCollection coll;
    ASSERT_EQ(coll.loadSpriteXML(tmp.Game("edge.bsx").c_str()), S_OK) << tmp.Log();
    const AnimationFrame& step = *coll.m_animationFrames[0];
    EXPECT_EQ(step.Duration, -16777216);
    EXPECT_EQ(step.bounds.x, -65536);
    EXPECT_EQ(step.bounds.w, 65536);   // from -65536 to the right edge -65536 + 65536
    // The range holds for X and W separately, not for their sum: 65536 + 65536 = 131072 is a valid
    // right edge.
    EXPECT_EQ(coll.m_frameModules[0]->source.right, 131072);
}

TEST(SpriteCollectionLoad, AFrameMayHave255Modules) {
    TempFolder tmp;
    std::string text = ManyModules(255);
    // moduleCount is read from an animation frame, and ManyModules writes none, so one is added
    // before the closing tag. Without attributes it refers to frame 0. It lands after the Image
    // element, so the loader must not depend on the order of the sections.
    text.insert(text.find("</SpriteCollection>"), "<AnimationFrames><A/></AnimationFrames>");
    tmp.WriteText("many.bsx", text);
    SpriteCollection coll;
    ASSERT_EQ(coll.loadSpriteXML(tmp.Game("many.bsx").c_str()), S_OK);
    EXPECT_EQ(coll.m_animationFrames[0]->moduleCount, 255);
}

TEST(SpriteCollectionLoad, SamePathKeepsTexturesAnotherPathReplaces) {
    TempFolder tmp;
    HeadlessBatch batch;
    tmp.WritePng("pic.png", 8, 8);
    tmp.WriteText("a.bsx", OneImageFile(""));
    tmp.WriteText("b.bsx", OneImageFile("<Modules><M/><M/></Modules>"));
    SpriteCollection coll;
    // With a device set before the load, loadSpriteXML creates the textures itself, so a missing
    // image can make the load fail.
    coll.OnCreateDevice(batch.Device());
    ASSERT_EQ(coll.loadSpriteXML(tmp.Game("a.bsx").c_str()), S_OK);
    plat::Texture* first = coll.m_images[0]->texture.get();
    ASSERT_NE(first, nullptr);

    std::u16string upper = tmp.Game("A.BSX");   // the file name differs only in case
    EXPECT_EQ(coll.loadSpriteXML(upper.c_str()), S_OK);
    // The unchanged pointer shows that a path differing only in case counts as the same file and
    // leaves the existing texture in place.
    EXPECT_EQ(coll.m_images[0]->texture.get(), first);

    // The XML is valid, but its image does not exist, so the load gets through parsing and fails
    // when it creates the textures.
    tmp.WriteText("b.bsx", OneImageFile("", "missing.png"));
    // Failure codes are negative, so this accepts whichever code the texture step returns. The
    // earlier contents from a.bsx are gone as well: a failed load leaves the collection empty and
    // does not fall back to the previous file.
    EXPECT_LT(coll.loadSpriteXML(tmp.Game("b.bsx").c_str()), 0);
    EXPECT_FALSE(coll.m_loaded);
    EXPECT_TRUE(coll.m_images.empty());
    EXPECT_NE(tmp.Log().find("SpriteCollection::loadSpriteXML->createTextures"), std::string::npos);
}

// Takes one loaded collection through create, lost, reset and destroy. The file is parsed once,
// and the hooks work from the image paths kept in m_images.
TEST(SpriteCollectionDevice, TexturesFollowTheDeviceHooks) {
    TempFolder tmp;
    HeadlessBatch batch;
    tmp.WritePng("one.png", 3, 5);
    tmp.WritePng("three.png", 4, 4);
    tmp.WriteText("c.bsx", "<SpriteCollection Version=\"2\"><Image>one.png</Image><Image>two.png</Image>"
                           "<Image>three.png</Image></SpriteCollection>");
    SpriteCollection coll;
    ASSERT_EQ(coll.loadSpriteXML(tmp.Game("c.bsx").c_str()), S_OK);   // no device yet
    for (const auto& image : coll.m_images) EXPECT_EQ(image->texture, nullptr);

    // The second image is missing: the first gets its texture, the rest wait.
    EXPECT_LT(coll.OnCreateDevice(batch.Device()), 0);
    ASSERT_NE(coll.m_images[0]->texture, nullptr);
    EXPECT_EQ(coll.m_images[1]->texture, nullptr);
    // three.png does exist, so its missing texture shows that creation goes in list order and
    // stops at the first failure. The texture made before that point stays.
    EXPECT_EQ(coll.m_images[2]->texture, nullptr);
    EXPECT_NE(tmp.Log().find("SpriteCollection::OnCreateDevice->createTextures"), std::string::npos);
    // Unscaled in a power-of-two texture; the info keeps the file's own size.
    EXPECT_EQ(coll.m_images[0]->texture->Width(), 4u);
    // Each side is rounded up to a power of two by itself: 3 becomes 4 and 5 becomes 8. The image
    // fills just part of the texture, so code that needs the picture size has to use info.
    EXPECT_EQ(coll.m_images[0]->texture->Height(), 8u);
    EXPECT_EQ(coll.m_images[0]->info.width, 3u);
    EXPECT_EQ(coll.m_images[0]->info.height, 5u);

    tmp.WritePng("two.png", 2, 2);
    EXPECT_EQ(coll.OnCreateDevice(batch.Device()), S_OK);   // again without a destroy: replaced, not leaked
    for (const auto& image : coll.m_images) EXPECT_NE(image->texture, nullptr);

    // Losing the device clears the device pointer but not the textures. OnDestroyDevice below is
    // the hook that releases them.
    EXPECT_EQ(coll.OnLostDevice(), S_OK);
    EXPECT_EQ(coll.m_device, nullptr);
    EXPECT_NE(coll.m_images[0]->texture, nullptr);          // kept over a lost device
    EXPECT_EQ(coll.OnResetDevice(batch.Device()), S_OK);
    EXPECT_EQ(coll.OnDestroyDevice(), S_OK);
    EXPECT_EQ(coll.m_device, nullptr);
    for (const auto& image : coll.m_images) EXPECT_EQ(image->texture, nullptr);
    // The parsed lists survive the destroy, so a later OnCreateDevice can build the textures again
    // without another load.
    EXPECT_TRUE(coll.m_loaded);
}

} // namespace
