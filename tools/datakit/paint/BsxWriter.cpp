// Layout, checks and output of a sprite collection. Every reference is checked here, at build
// time, so a generator mistake fails the kit instead of reaching the game's loader.
#include "paint/BsxWriter.h"
#include <algorithm>
#include <cctype>
#include <set>
#include <pugixml.hpp>
#include "paint/SheetPacker.h"
#include "platform/Files.h"
#include "base/WideText.h"

namespace datakit {
namespace {

// Collects sheets, modules, frame modules, frames, animation frames and animations in one list per
// kind, then turns them into PNG sheets and one XML file. The Add methods only append and return
// the new entry's index; they check nothing, so a bad index surfaces later in Layout. Layout gives
// each packed module its place and walks the references from the bottom level up, stopping at the
// first fault with a message. Write runs Layout itself, paints the sheets from the module
// positions it set, then saves the XML. List order is file order, so an index handed out earlier
// stays valid as more is added.
constexpr int kMaxModulesPerFrame = 255;

// Gives the key for comparing animation IDs without regard to case, so "Walk" and "walk" become
// the same string. The cast to unsigned char is needed because std::tolower has no defined result
// for a negative char, which a UTF-8 byte can be.
std::string Lower(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// With 3 entries 0 to 2 pass, and -1 and 3 fail; an empty list accepts no index at all.
bool InRange(int v, size_t count) { return v >= 0 && static_cast<size_t>(v) < count; }

} // namespace

int BsxWriter::AddSheet(const std::string& fileName) {
    // The size stays 0 by 0 until Layout has packed the sheet, so SheetWidth and SheetHeight mean
    // nothing before that.
    m_sheets.push_back(Sheet{fileName, 0, 0, false});
    return static_cast<int>(m_sheets.size()) - 1;
}

int BsxWriter::AddSheet(const std::string& fileName, int width, int height) {
    // The last value marks the size as fixed: Layout packs into exactly this area or accepts
    // exactly placed modules, but never on the same sheet.
    m_sheets.push_back(Sheet{fileName, width, height, true});
    return static_cast<int>(m_sheets.size()) - 1;
}

int BsxWriter::AddModule(int sheet, const Canvas& art) {
    // The position is a placeholder until Layout fills it in; width and height come from the art
    // and do not change.
    m_modules.push_back(Module{sheet, 0, 0, art.Width(), art.Height(), false, art});
    return static_cast<int>(m_modules.size()) - 1;
}

int BsxWriter::AddModuleAt(int sheet, int x, int y, const Canvas& art) {
    // The true marks the position as final, so Layout checks x and y but leaves them as given.
    m_modules.push_back(Module{sheet, x, y, art.Width(), art.Height(), true, art});
    return static_cast<int>(m_modules.size()) - 1;
}

int BsxWriter::AddFrameModule(int module, int ox, int oy, uint32_t flags) {
    m_frameModules.push_back(FrameModuleRec{module, ox, oy, flags});
    return static_cast<int>(m_frameModules.size()) - 1;
}

int BsxWriter::AddFrame(const std::vector<int>& frameModules, const Box& box, const std::vector<Point>& points) {
    m_frames.push_back(FrameRec{frameModules, box, points});
    return static_cast<int>(m_frames.size()) - 1;
}

int BsxWriter::AddAnimationFrame(int frame, int duration, int dx, int dy, uint32_t flags) {
    m_animationFrames.push_back(AnimationFrameRec{frame, duration, dx, dy, flags});
    return static_cast<int>(m_animationFrames.size()) - 1;
}

int BsxWriter::AddAnimation(const std::string& id, const std::vector<int>& steps, uint32_t flags) {
    m_animations.push_back(AnimationRec{id, steps, flags});
    return static_cast<int>(m_animations.size()) - 1;
}

// Shifts the art by minus the anchor, so the anchor pixel lands on the frame's origin. Art of 32
// by 48 with anchor (16, 48) gets offset (-16, -48) and the box -16, -48, 32, 48. Each call adds a
// module, a frame module and a frame, even for art that was added before.
int BsxWriter::AddPicture(int sheet, const Canvas& art, int anchorX, int anchorY, const std::vector<Point>& points) {
    const int module = AddModule(sheet, art);
    const int fm = AddFrameModule(module, -anchorX, -anchorY);
    return AddFrame({fm}, Box{-anchorX, -anchorY, art.Width(), art.Height()}, points);
}

int BsxWriter::AddFrameAnimation(const std::string& id, const std::vector<int>& frames, int duration, uint32_t flags) {
    std::vector<int> steps;
    // Each entry gets an animation frame of its own, also when a frame repeats, with no offset and
    // no flags. If ten exist already, frames {3, 4} become steps {10, 11}. An empty list gives an
    // animation without steps, which Layout refuses.
    for (int f : frames) steps.push_back(AddAnimationFrame(f, duration));
    return AddAnimation(id, steps, flags);
}

bool BsxWriter::Layout(std::string& error) {
    // Runs first, before any packing. The comparison is exact, case included, although duplicates
    // are later found without case. m_expected is only a view, so the names given to
    // ExpectAnimations must still be alive here.
    for (const AnimName& name : m_expected) {
        const bool there = name.index >= 0 && name.index < static_cast<int>(m_animations.size());
        if (!there || m_animations[static_cast<size_t>(name.index)].id != name.id) {
            error = "animation " + std::to_string(name.index) + " must be " + std::string(name.id) +
                    " (the game draws it by that index), but is " +
                    (there ? m_animations[static_cast<size_t>(name.index)].id : std::string("missing"));
            return false;
        }
    }
    for (size_t s = 0; s < m_sheets.size(); ++s) {
        Sheet& sheet = m_sheets[s];
        if (!plat::IsSafeFileName(FromUtf8(sheet.fileName).c_str())) {
            error = "sheet " + std::to_string(s) + " has an unusable file name \"" + sheet.fileName + "\"";
            return false;
        }
        // Module indices of this sheet, split by how they were added. A module with a bad sheet
        // number matches no sheet and is skipped here; the check after this loop catches it.
        std::vector<size_t> packed, placed;
        for (size_t m = 0; m < m_modules.size(); ++m) {
            if (m_modules[m].sheet != static_cast<int>(s)) continue;
            (m_modules[m].placed ? placed : packed).push_back(m);
        }
        // The packer is told nothing of occupied areas, so packed modules could land on placed
        // ones; and a sheet without a fixed size has no borders to check a placed module against.
        if (!placed.empty() && (!sheet.fixed || !packed.empty())) {
            error = "sheet " + sheet.fileName + ": exactly placed modules need a fixed-size sheet of their own";
            return false;
        }
        if (!placed.empty()) {
            for (size_t i = 0; i < placed.size(); ++i) {
                const Module& a = m_modules[placed[i]];
                // Touching the border is allowed: on a sheet 64 wide, x 48 with width 16 ends at
                // 64 and passes, while x 49 fails.
                if (a.x < 0 || a.y < 0 || a.x + a.w > sheet.width || a.y + a.h > sheet.height) {
                    error = "module " + std::to_string(placed[i]) + " lies outside its sheet " + sheet.fileName;
                    return false;
                }
                // Comparing only with earlier modules tests each pair once.
                for (size_t j = 0; j < i; ++j) {
                    const Module& b = m_modules[placed[j]];
                    // The strict comparisons let neighbours share an edge: one module from 0 to 16
                    // and the next from 16 to 32 do not overlap. No gutter is demanded between
                    // placed modules.
                    if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h) {
                        error = "modules " + std::to_string(placed[j]) + " and " + std::to_string(placed[i]) + " overlap";
                        return false;
                    }
                }
            }
            // Leaves the given positions and the declared sheet size as they are; packing would
            // replace them.
            continue;
        }
        std::vector<PackRect> rects;
        for (size_t m : packed) rects.push_back(PackRect{m_modules[m].w, m_modules[m].h});
        int w = 0, h = 0;
        // For a sheet without a fixed size 0 by 0 goes in, even if an earlier Layout has already
        // set one, so a second run packs afresh with modules added since. A sheet with no modules
        // takes this path too, with an empty list.
        if (!PackSheet(rects, kSheetGutter, sheet.fixed ? sheet.width : 0, sheet.fixed ? sheet.height : 0, w, h)) {
            error = "the modules of sheet " + sheet.fileName + " do not fit";
            return false;
        }
        sheet.width = w;
        sheet.height = h;
        // Copies the results back by position, so rects[i] must still belong to packed[i] after
        // packing.
        for (size_t i = 0; i < packed.size(); ++i) {
            m_modules[packed[i]].x = rects[i].x;
            m_modules[packed[i]].y = rects[i].y;
        }
    }
    for (size_t m = 0; m < m_modules.size(); ++m) {
        if (!InRange(m_modules[m].sheet, m_sheets.size())) {
            error = "module " + std::to_string(m) + " names sheet " + std::to_string(m_modules[m].sheet) + ", which does not exist";
            return false;
        }
        if (m_modules[m].w <= 0 || m_modules[m].h <= 0) {
            error = "module " + std::to_string(m) + " has no pixels";
            return false;
        }
    }
    for (size_t f = 0; f < m_frameModules.size(); ++f) {
        if (!InRange(m_frameModules[f].module, m_modules.size())) {
            error = "frame module " + std::to_string(f) + " names a module that does not exist";
            return false;
        }
    }
    for (size_t f = 0; f < m_frames.size(); ++f) {
        // 255 modules pass and 256 fail; a frame with none passes. The message spells the number
        // out, so it must change together with the constant.
        if (m_frames[f].modules.size() > kMaxModulesPerFrame) {
            error = "frame " + std::to_string(f) + " has more than 255 modules";
            return false;
        }
        for (int fm : m_frames[f].modules) {
            if (!InRange(fm, m_frameModules.size())) {
                error = "frame " + std::to_string(f) + " names a frame module that does not exist";
                return false;
            }
        }
    }
    for (size_t a = 0; a < m_animationFrames.size(); ++a) {
        // A duration of 0 is accepted; only negative ones fail.
        if (!InRange(m_animationFrames[a].frame, m_frames.size()) || m_animationFrames[a].duration < 0) {
            error = "animation frame " + std::to_string(a) + " names a frame that does not exist or has a negative duration";
            return false;
        }
    }
    // Holds the lowered IDs; insert reports false for one already there. The message below shows
    // the ID as it was given.
    std::set<std::string> ids;
    for (const AnimationRec& anim : m_animations) {
        // The game compares IDs by a hash that ignores ASCII case, and finds the first of equals.
        if (anim.id.empty() || !ids.insert(Lower(anim.id)).second) {
            error = "animation ID \"" + anim.id + "\" is empty or used twice";
            return false;
        }
        if (anim.steps.empty()) {
            error = "animation " + anim.id + " has no step";
            return false;
        }
        for (int step : anim.steps) {
            if (!InRange(step, m_animationFrames.size())) {
                error = "animation " + anim.id + " names an animation frame that does not exist";
                return false;
            }
        }
    }
    return true;
}

bool BsxWriter::Write(const std::filesystem::path& bsxFile, std::string& error) {
    // Must come first: the sheet sizes and module positions used below are set there. On failure
    // nothing has been written.
    if (!Layout(error)) return false;
    std::error_code ec;
    // The error_code form reports instead of throwing. The result is not looked at here; a folder
    // that could not be made shows up as a failed save below.
    std::filesystem::create_directories(bsxFile.parent_path(), ec);
    for (size_t s = 0; s < m_sheets.size(); ++s) {
        Canvas sheet(m_sheets[s].width, m_sheets[s].height);
        for (const Module& m : m_modules) {
            if (m.sheet != static_cast<int>(s)) continue;
            // Set replaces pixels rather than blending, so the art's alpha reaches the sheet
            // unchanged. Pixels that no module covers, such as the gutter, keep the state of a new
            // canvas.
            for (int y = 0; y < m.h; ++y)
                for (int x = 0; x < m.w; ++x) sheet.Set(m.x + x, m.y + y, m.art.Get(x, y));
        }
        const std::filesystem::path png = bsxFile.parent_path() / m_sheets[s].fileName;
        // Sheets are saved before the XML, so a failure here leaves the .bsx untouched, though
        // sheets saved earlier in the loop remain.
        if (!sheet.SavePng(png.string())) {
            error = "could not write " + png.string();
            return false;
        }
    }

    pugi::xml_document doc;
    // pugixml would add a plain declaration by itself; this one is made by hand so that it also
    // names the encoding.
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child("SpriteCollection");
    root.append_attribute("Version") = 2;
    pugi::xml_node modules = root.append_child("Modules");
    for (const Module& m : m_modules) {
        pugi::xml_node n = modules.append_child("Module");
        // Counts the Image elements at the end of the file, which are written in m_sheets order.
        n.append_attribute("ImageIdx") = m.sheet;
        n.append_attribute("X") = m.x;
        n.append_attribute("Y") = m.y;
        n.append_attribute("W") = m.w;
        n.append_attribute("H") = m.h;
    }
    pugi::xml_node frameModules = root.append_child("FrameModules");
    for (const FrameModuleRec& f : m_frameModules) {
        pugi::xml_node n = frameModules.append_child("FrameModule");
        n.append_attribute("ModuleIdx") = f.module;
        n.append_attribute("OX") = f.ox;
        n.append_attribute("OY") = f.oy;
        n.append_attribute("Flags") = f.flags;
    }
    pugi::xml_node frames = root.append_child("Frames");
    for (const FrameRec& f : m_frames) {
        pugi::xml_node n = frames.append_child("Frame");
        n.append_attribute("BBoxX") = f.box.x;
        n.append_attribute("BBoxY") = f.box.y;
        n.append_attribute("BBoxW") = f.box.w;
        n.append_attribute("BBoxH") = f.box.h;
        pugi::xml_node list = n.append_child("FModules");
        for (int fm : f.modules) list.append_child("FModule").append_attribute("Idx") = fm;
        // The Points element is left out when there are none, while FModules is written even when
        // empty.
        if (!f.points.empty()) {
            pugi::xml_node points = n.append_child("Points");
            for (const Point& p : f.points) {
                pugi::xml_node pt = points.append_child("Point");
                pt.append_attribute("X") = p.x;
                pt.append_attribute("Y") = p.y;
                pt.append_attribute("Flags") = p.flags;
            }
        }
    }
    pugi::xml_node animationFrames = root.append_child("AnimationFrames");
    for (const AnimationFrameRec& a : m_animationFrames) {
        pugi::xml_node n = animationFrames.append_child("AnimationFrame");
        n.append_attribute("FrameIdx") = a.frame;
        n.append_attribute("Duration") = a.duration;
        n.append_attribute("DX") = a.dx;
        n.append_attribute("DY") = a.dy;
        n.append_attribute("Flags") = a.flags;
    }
    pugi::xml_node animations = root.append_child("Animations");
    for (const AnimationRec& a : m_animations) {
        pugi::xml_node n = animations.append_child("Animation");
        n.append_attribute("ID") = a.id.c_str();
        n.append_attribute("Flags") = a.flags;
        for (int step : a.steps) n.append_child("Step").append_attribute("Idx") = step;
    }
    // Only the bare file name is stored, since the PNGs lie in the .bsx file's own folder. The
    // order must stay that of m_sheets, or every ImageIdx would point to another sheet.
    for (const Sheet& s : m_sheets) root.append_child("Image").text() = s.fileName.c_str();
    if (!doc.save_file(bsxFile.string().c_str(), "  ", pugi::format_default, pugi::encoding_utf8)) {
        error = "could not write " + bsxFile.string();
        return false;
    }
    return true;
}

} // namespace datakit
