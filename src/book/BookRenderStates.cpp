// The book's render states and their undoing.
#include "book/BookRenderStates.h"

#include "base/DrawingServices.h"
#include "base/WindowState.h"
#include "book/BookPoses.h"

// Moves the device from sprite drawing to lit, depth-tested mesh drawing and back again. The two
// functions are used as a pair around the book's meshes: the first loads the book's camera and
// states, the second writes the fixed sprite values rather than values saved beforehand. Sprites
// drawn between the two calls would meet the book's camera and depth test.
void SetBookRenderStates(plat::Device* device, bool alphaTest) {
    if (g_pSprite) g_pSprite->Flush();
    if (!device) return;
    device->SetRenderState(plat::RS::ShadeMode, plat::SHADE_GOURAUD);
    device->SetTransform(plat::TransformType::View, BookView());
    device->SetTransform(plat::TransformType::Projection, BookProjection());
    device->SetRenderState(plat::RS::CullMode, plat::CULL_CCW);
    device->SetRenderState(plat::RS::Lighting, 1);
    device->SetRenderState(plat::RS::ZEnable, 1);
    device->SetRenderState(plat::RS::ZWriteEnable, 1);
    device->SetRenderState(plat::RS::NormalizeNormals, 1);
    // Without the greater-or-equal capability the block is skipped and the meshes are drawn
    // without the cut-out test.
    if (alphaTest && (g_renderCaps & RENDERCAPS_ALPHA_GEQUAL)) {
        // Alpha comes from the texture alone, so material and vertex alpha cannot shift a texel
        // across the threshold.
        device->SetTextureStageState(0, plat::TSS::AlphaArg1, plat::TA_TEXTURE);
        device->SetTextureStageState(0, plat::TSS::AlphaOp, plat::TOP_SELECTARG1);
        device->SetRenderState(plat::RS::AlphaTestEnable, 1);
        device->SetRenderState(plat::RS::AlphaRef, BOOK_ALPHA_REF);
        device->SetRenderState(plat::RS::AlphaFunc, plat::CMP_GREATEREQUAL);
    }
    device->SetSamplerState(0, plat::SS::MinFilter, plat::FILTER_LINEAR);
    device->SetSamplerState(0, plat::SS::MagFilter, plat::FILTER_LINEAR);
    device->LightEnable(0, true);
}

// Resets the alpha test and alpha stage whether or not the book turned them on, so the caller need
// not remember which pose was drawn.
void RestoreSpriteRenderStates(plat::Device* device) {
    if (!device) return;
    device->SetRenderState(plat::RS::ShadeMode, plat::SHADE_FLAT);
    device->LightEnable(0, false);
    device->SetRenderState(plat::RS::CullMode, plat::CULL_NONE);
    device->SetRenderState(plat::RS::Lighting, 0);
    device->SetRenderState(plat::RS::ZEnable, 0);
    device->SetRenderState(plat::RS::ZWriteEnable, 0);
    device->SetRenderState(plat::RS::NormalizeNormals, 0);
    // SetBookRenderStates does not touch this blend; writing it here ends any other value used in
    // between.
    device->SetRenderState(plat::RS::DestBlend, plat::BLEND_INVSRCALPHA);
    device->SetTextureStageState(0, plat::TSS::AlphaArg1, plat::TA_TEXTURE);
    device->SetTextureStageState(0, plat::TSS::AlphaArg2, plat::TA_DIFFUSE);
    device->SetTextureStageState(0, plat::TSS::AlphaOp, plat::TOP_MODULATE);
    device->SetRenderState(plat::RS::AlphaTestEnable, 0);
    device->SetTransform(plat::TransformType::World, g_matIdentity);
    device->SetTransform(plat::TransformType::View, g_matIdentity);
    device->SetTransform(plat::TransformType::Projection, g_matOrtho);
    device->SetMaterial(g_material);
}
