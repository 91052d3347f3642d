/*
 * Checks an asset folder and collects a line of text for each problem instead of stopping at the
 * first. run() points the shared file utilities at the folder, loads the catalog, and checks the
 * role models before the catalog, whose checks are given the actions each model has.
 * ZvCatalogCheck calls back into this class for problems, pictures and scene files. One blend
 * check serves both the actions of roles and the obstacles of scenes. Sheets loaded on the way
 * stay cached for the frame lookups until run() drops them and restores the old root and search
 * paths.
 */
#include "app/ZvAssetValidator.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdio>

#include "app/ZvCatalogCheck.h"
#include "app/ZvLayoutFileCheck.h"
#include "app/ZvParticleFileCheck.h"
#include "app/ZvSheetNameCheck.h"
#include "data/ZvCatalog.h"
#include "data/ZvCatalogParser.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "roles/ZvBlendShapeFrame.h"
#include "roles/ZvBlendShapeInfo.h"
#include "roles/ZvCollideBall.h"
#include "roles/ZvCollidePlg.h"
#include "roles/ZvFrameEventInfo.h"
#include "roles/ZvRoleActionInfo.h"
#include "roles/ZvRoleModelInfo.h"
#include "roles/ZvRoleModelReader.h"

namespace {

// The design space the battle is laid out in.
constexpr float kFieldWidth = ZvCatalogCheck::FIELD_WIDTH;
// The same as the tallest design height AppDelegate::designHeightForFrame returns.
constexpr float kFieldTop = 1136.0f;
// How far a hit shape may reach past the edge of its frame picture.
constexpr float kShapeSlack = 8.0f;

// The actions a role may ask its model for.
const std::set<std::string> kKnownActions = {"sd", "sl", "rd", "rl", "id",
                                             "il", "dd", "dl", "at", "st"};

// The number gets no leading zeros: "hero_" and 3 give "hero_3.png".
std::string frameName(const std::string& prefix, int number) {
    return prefix + std::to_string(number) + ".png";
}

// A piece must be longer than minLength, not just as long: with ',' and 3, "abc,hero" keeps only
// "hero". With 0 only empty pieces are dropped.
std::vector<std::string> sheetNames(const std::string& text, char separator, size_t minLength) {
    std::vector<std::string> names;
    for (const std::string& piece : ZvCatalogParser::split(text, separator)) {
        if (piece.size() > minLength) {
            names.push_back(piece);
        }
    }
    return names;
}

// The shoelace formula; the modulo joins the last point to the first. The triangle (0,0), (4,0),
// (0,3) sums to 12, an area of 6. fabs makes both winding directions count alike, and fewer than
// three points give 0.
float polygonArea(const std::vector<lark::Vec2>& pts) {
    float twice = 0.0f;
    for (size_t i = 0; i < pts.size(); ++i) {
        const lark::Vec2& a = pts[i];
        const lark::Vec2& b = pts[(i + 1) % pts.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

// A null element gives null, so lookups can be chained without a test in between.
const tinyxml2::XMLElement* child(const tinyxml2::XMLElement* e, const char* name) {
    return e ? e->FirstChildElement(name) : nullptr;
}

// A missing element and an empty one both read as empty text; callers cannot tell them apart.
std::string text(const tinyxml2::XMLElement* e, const char* name) {
    const tinyxml2::XMLElement* c = child(e, name);
    return c ? ZvCatalogParser::getNodeText(c) : std::string();
}

}  // namespace

void ZvAssetValidator::problem(const std::string& where, const std::string& what) {
    problems_.push_back(where + ": " + what);
}

// Runs `step` and reports how many numbers the parser clamped meanwhile, taken from the rise of
// its running counter. Steps can nest, since checking a catalog file may open a scene file with a
// count of its own. What the inner step reported is taken off the outer one: if the counter rises
// by 5 and the inner step reported 2, the outer reports 3.
void ZvAssetValidator::checkNumbers(const std::string& where, const std::function<void()>& step) {
    const size_t before = ZvCatalogParser::clampedNumbers();
    const size_t reportedBefore = clampsReported_;
    step();
    const size_t nested = clampsReported_ - reportedBefore;
    const size_t beyond = ZvCatalogParser::clampedNumbers() - before - nested;
    if (beyond > 0) {
        // Raised before returning, so that an enclosing checkNumbers leaves these out of its own
        // count.
        clampsReported_ += beyond;
        problem(where, std::to_string(beyond) + " number(s) beyond +-" +
                           std::to_string(ZvCatalogParser::MAX_NUMBER) +
                           " or not numbers; the game clamps them");
    }
}

std::vector<std::string> ZvAssetValidator::run(const std::string& assetsRoot) {
    problems_.clear();
    checkedScenes_.clear();
    modelActions_.clear();
    lark::FileUtils* files = lark::FileUtils::getInstance();
    // FileUtils is shared by the whole process, so its root and search paths are remembered here
    // and put back at the end.
    const std::string oldRoot = files->getAssetsRoot();
    const std::vector<std::string> oldPaths = files->getSearchPaths();
    files->setAssetsRoot(assetsRoot);
    files->setSearchPaths({"scene_imgs", "scenes"});
    loadedSheets_.clear();

    ZvCatalog catalog;
    // Each row pairs a data file with the catalog method that loads it, so one loop wraps them all
    // in the same number count and failure report. A file that fails does not stop the others.
    const struct {
        const char* file;
        bool (ZvCatalog::*load)();
    } dataFiles[] = {{"pl.dat", &ZvCatalog::loadPropsItemFile},
                     {"sl.dat", &ZvCatalog::loadStoreItemFile},
                     {"rd.dat", &ZvCatalog::loadRoleDataFile},
                     {"md.dat", &ZvCatalog::loadStageFile},
                     {"fm.dat", &ZvCatalog::loadFreeModeFile}};
    clampsReported_ = 0;
    for (const auto& data : dataFiles) {
        checkNumbers(data.file, [&] {
            if (!(catalog.*data.load)()) {
                problem(data.file, "missing, or not an XML document with a root element");
            }
        });
    }
    checkNumbers("el.dat", [&] {
        if (!ZvRoleModelReader::loadRoleModels(files->getStringFromFile("el.dat"),
                                               catalog.getRoleModelMap())) {
            problem("el.dat", "missing, or not an XML document with a root element");
        }
        // Must come before the catalog checks below: checkModel fills modelActions_, which they
        // are given.
        for (const auto& [id, model] : catalog.getRoleModelMap()) {
            checkModel(model);
        }
    });
    // The three callbacks lead back here, so findings of the catalog checks join the same list,
    // and the pictures and scene files they name are checked by this object.
    ZvCatalogCheck data(
        catalog, modelActions_,
        {[this](const std::string& where, const std::string& what) { problem(where, what); },
         [this](const std::string& where, const std::string& file) { checkPicture(where, file); },
         [this](const std::string& file) { checkScene(file); }});
    // The data files are already loaded, but the checks are counted too, so that a number they
    // parse themselves is reported under the right file. A scene file opened on the way counts
    // under its own name.
    checkNumbers("pl.dat", [&] { data.checkItems(); });
    checkNumbers("sl.dat", [&] { data.checkStore(); });
    checkNumbers("rd.dat", [&] { data.checkRoleData(); });
    checkNumbers("md.dat", [&] { data.checkStages(); });
    checkNumbers("fm.dat", [&] { data.checkFreeMode(); });
    // This check and the two after it return finished lines, which are added as they are, without
    // going through problem().
    for (const std::string& line : ZvSheetNameCheck::run(assetsRoot)) {
        problems_.push_back(line);
    }
    for (const std::string& line : ZvParticleFileCheck::run(assetsRoot, "particles")) {
        problems_.push_back(line);
    }
    for (const std::string& line :
         ZvLayoutFileCheck::run(assetsRoot, ZvSheetNameCheck::frameNames(assetsRoot))) {
        problems_.push_back(line);
    }

    ZvRoleModelReader::releaseRoleModels(catalog.getRoleModelMap());
    // Sheets are cached by name: drop ours so that a check of another folder loads its own.
    for (const std::string& plist : loadedSheets_) {
        lark::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plist);
    }
    loadedSheets_.clear();
    // Comes after the sheets are removed, since cached frames can keep their textures in use.
    lark::TextureCache::getInstance()->removeUnusedTextures();
    // run() has no early return, so these lines are always reached; a new return above would have
    // to restore both settings as well.
    files->setAssetsRoot(oldRoot);
    files->setSearchPaths(oldPaths);
    return problems_;
}

// Prints every problem on a line of its own, then the total. The result is 0 when there are none
// and 1 otherwise, however many were found.
int ZvAssetValidator::runFromCommandLine(const std::string& assetsRoot) {
    ZvAssetValidator validator;
    std::vector<std::string> found = validator.run(assetsRoot);
    for (const std::string& line : found) {
        std::printf("%s\n", line.c_str());
    }
    if (found.empty()) {
        std::printf(
            "assets: every data file, model, scene file, particle definition and layout file checks out\n");
        return 0;
    }
    std::printf("assets: %zu problem%s\n", found.size(), found.size() == 1 ? "" : "s");
    return 1;
}

// ---- sheets and pictures ------------------------------------------------------------------

std::set<std::string> ZvAssetValidator::loadSheets(const std::string& where,
                                                   const std::vector<std::string>& names) {
    lark::FileUtils* files = lark::FileUtils::getInstance();
    std::set<std::string> loaded;
    for (const std::string& name : names) {
        const std::string plist = name + ".plist";
        // A missing sheet is reported and left out of the result, and the remaining names are
        // still loaded.
        if (!files->isFileExist(plist)) {
            problem(where, "sprite sheet \"" + plist + "\" not found");
            continue;
        }
        lark::ValueMap atlas = files->getValueMapFromFile(plist);
        auto meta = atlas.find("metadata");
        // The picture's name unless the metadata gives another: "roles/hero" becomes "hero.png".
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is used.
        std::string texture = name.substr(name.rfind('/') + 1) + ".png";
        if (meta != atlas.end() && meta->second.getType() == lark::Value::Type::MAP) {
            auto tex = meta->second.asValueMap().find("textureFileName");
            if (tex != meta->second.asValueMap().end()) {
                texture = tex->second.asString();
            }
        }
        const std::string path = files->fullPathForFilename(plist);
        // The picture is looked for beside its plist, at the place where the plist was really
        // found: "/a/roles/hero.plist" leads to "/a/roles/" plus the picture's name.
        const std::string picture = path.substr(0, path.rfind('/') + 1) + texture;
        if (!files->isFileExist(picture)) {
            problem(where, "picture \"" + texture + "\" of sheet \"" + plist + "\" not found");
        }
        lark::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
        // Remembered for run(), which removes these sheets from the shared cache at the end;
        // `loaded` covers this call alone.
        loadedSheets_.insert(plist);
        loaded.insert(plist);
    }
    return loaded;
}

bool ZvAssetValidator::hasFrame(const std::string& name) const {
    return lark::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
}

// Tells three cases apart: no name given, no such file, and a file that is there but does not load
// as a picture. The last needs a real load, so the picture ends up in the texture cache.
void ZvAssetValidator::checkPicture(const std::string& where, const std::string& file) {
    if (file.empty()) {
        problem(where, "no picture named");
    } else if (!lark::FileUtils::getInstance()->isFileExist(file)) {
        problem(where, "picture \"" + file + "\" not found");
    } else if (!lark::TextureCache::getInstance()->addImage(file)) {
        problem(where, "picture \"" + file + "\" cannot be read");
    }
}

// ---- blends -------------------------------------------------------------------------------

void ZvAssetValidator::checkBlend(const std::string& where, const ZvBlendShapeInfo* blend,
                                  bool isRole) {
    // Without a blend or without frames there is nothing to walk, so these two end the check. The
    // other findings are reported and the check goes on.
    if (!blend) {
        problem(where, "no blend");
        return;
    }
    if (blend->framesCount < 1) {
        problem(where, "no frames (frames_count is 0)");
        return;
    }
    if (blend->startFrame != 0) {
        // hit tests use the frame number as the index into the frame list
        problem(where, "start_frame is " + std::to_string(blend->startFrame) +
                           "; hit shapes are looked up by frame number, so it must be 0");
    }
    if (blend->frames.size() != blend->framesCount) {
        problem(where, std::to_string(blend->framesCount) + " frames but " +
                           std::to_string(blend->frames.size()) + " frame shape lists");
    }
    if (blend->dpf <= 0.0f) {
        problem(where, "dpf must be above 0");
    }
    lark::FileUtils* files = lark::FileUtils::getInstance();
    const int first = blend->startFrame;
    // Both ends are included: start 0 with 8 frames checks 0 to 7.
    const int last = first + blend->framesCount - 1;
    for (int k = first; k <= last; ++k) {
        const std::string name = frameName(blend->imgPrefix, k);
        lark::Size size;
        // An imgSrc of 1 means that each frame is a picture file of its own; with any other value
        // the frames come from a loaded sprite sheet.
        if (blend->imgSrc == 1) {
            if (!files->isFileExist(name)) {
                problem(where, "frame picture \"" + name + "\" not found");
                continue;
            }
            if (lark::Texture2D* tex = lark::TextureCache::getInstance()->addImage(name)) {
                size = tex->getContentSize();
            }
        } else if (lark::SpriteFrame* frame =
                       lark::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
            size = frame->getOriginalSize();
        } else {
            problem(where, "frame \"" + name + "\" is in none of the loaded sheets");
            continue;
        }
        const size_t index = size_t(k);
        // Frames without a shape list were reported above as a mismatch of counts; their picture
        // has been checked, and there are no shapes to look at. A negative frame number turns into
        // a huge index here and is skipped too.
        if (index >= blend->frames.size()) {
            continue;
        }
        const std::string at = where + " frame " + std::to_string(k);
        // the picture of the frame, in the owner's space: shapes must stay on it
        const float left = blend->offset.x - size.width * 0.5f - kShapeSlack;
        const float right = blend->offset.x + size.width * 0.5f + kShapeSlack;
        const float bottom = blend->offset.y - size.height * 0.5f - kShapeSlack;
        const float top = blend->offset.y + size.height * 0.5f + kShapeSlack;
        // The picture is centred on the blend's offset, and its edges count as inside. With an
        // offset of 10 and a width of 100, x may run from 10 - 50 - 8 = -48 to 10 + 50 + 8 = 68.
        auto onPicture = [&](const lark::Vec2& p) {
            return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
        };
        // Tag and kind must both fit: a ball with tag 0 is not a body, nor is a polygon with tag 1
        // a head.
        bool body = false, head = false;
        const ZvBlendShapeFrame* shapes = blend->frames.at(index);
        for (const ZvCollideShape* shape : shapes->shapes) {
            // The kind decides the cast, and whatever is not a polygon is taken for a ball. A new
            // kind of shape needs a branch of its own here.
            if (shape->shapeKind == SHAPE_KIND_POLYGON) {
                const auto* plg = static_cast<const ZvCollidePlg*>(shape);
                // The area test catches what the count cannot: three or more points lying on one
                // line.
                if (plg->pointCount < 3 || polygonArea(plg->points) < 1.0f) {
                    problem(at, "polygon (tag " + std::to_string(shape->tag) +
                                    ") has fewer than 3 points or no area");
                }
                for (const lark::Vec2& p : plg->points) {
                    if (!onPicture(p)) {
                        problem(at, "polygon (tag " + std::to_string(shape->tag) +
                                        ") reaches off the frame picture");
                        // One report for each polygon is enough, however many of its points are
                        // off.
                        break;
                    }
                }
            } else {
                const auto* ball = static_cast<const ZvCollideBall*>(shape);
                if (ball->radius <= 0.0f) {
                    problem(at, "ball (tag " + std::to_string(shape->tag) + ") has no radius");
                }
                // Only the centre has to be on the picture; the ball's rim may reach past it.
                if (!onPicture(ball->center)) {
                    problem(at, "ball (tag " + std::to_string(shape->tag) +
                                    ") sits off the frame picture");
                }
            }
            if (shape->tag < 0) {
                problem(at, "shape with a negative tag");
            }
            body = body || (shape->tag == 0 && shape->shapeKind == SHAPE_KIND_POLYGON);
            head = head || (shape->tag == 1 && shape->shapeKind == SHAPE_KIND_BALL);
        }
        if (isRole && !body) {
            problem(at, "no body polygon (tag 0)");
        }
        if (isRole && !head) {
            problem(at, "no head ball (tag 1)");
        }
        // An obstacle needs no particular tags: one shape of either kind in each frame will do.
        if (!isRole && shapes->shapes.empty()) {
            problem(at, "no hit shape: arrows would fly through the obstacle");
        }
    }
    for (const ZvFrameEventInfo* event : blend->events) {
        // With 8 frames an event may sit on 1 to 7.
        if (event->frameIndex < 1 || event->frameIndex >= int(blend->framesCount)) {
            // frame 0 is only reported when a loop comes back to it, after the action ended
            problem(where, "event \"" + event->eventCmd + "\" on frame " +
                               std::to_string(event->frameIndex) + ", which never fires it");
        }
        // These are the two commands that checkModel looks for in the "at" and "st" actions.
        if (event->eventCmd != "att" && event->eventCmd != "shoot") {
            problem(where, "unknown frame event \"" + event->eventCmd + "\"");
        }
    }
    for (const auto& [frame, seconds] : blend->getSpecialDelays()) {
        if (frame < first || frame > last || seconds <= 0.0f) {
            problem(where, "sp_delay entry " + std::to_string(frame) + "," +
                               std::to_string(seconds) + " is outside the frames or not above 0");
        }
    }
}

// ---- role models --------------------------------------------------------------------------

void ZvAssetValidator::checkModel(const ZvRoleModelInfo* model) {
    const std::string where = "el.dat model " + std::to_string(model->npcId);
    std::vector<std::string> sheets = sheetNames(model->resName, ',', 3);
    if (sheets.empty()) {
        problem(where, "res_name names no sprite sheet");
    }
    // Must come before the actions are checked: checkBlend looks their frames up among the loaded
    // sheets.
    loadSheets(where, sheets);
    if (model->radius <= 0.0f) {
        problem(where, "radius must be above 0");
    }
    if (model->height <= 0.0f) {
        problem(where, "height must be above 0");
    }
    // The lookup creates the entry, so a model without a single action is in the map as well, with
    // an empty set.
    std::set<std::string>& names = modelActions_[model->npcId];
    for (const ZvRoleActionInfo* action : model->actions) {
        const std::string at = where + " action \"" + action->actionName + "\"";
        if (!kKnownActions.count(action->actionName)) {
            problem(at, "is not an action roles ask for");
        }
        // insert does two jobs: it records the name for the tests after the loop and for the
        // catalog checks, and its result tells whether the name was there already.
        if (!names.insert(action->actionName).second) {
            problem(at, "appears twice; only the first is used");
        }
        checkBlend(at, action->blend, true);
        // checkBlend has already reported the missing blend; the event tests below would read
        // through the null pointer.
        if (!action->blend) {
            continue;
        }
        auto fires = [&](const char* cmd) {
            for (const ZvFrameEventInfo* e : action->blend->events) {
                if (e->eventCmd == cmd) {
                    return true;
                }
            }
            return false;
        };
        if (action->actionName == "at" && !fires("att")) {
            problem(at, "melee attack without an \"att\" frame event: its blows never land");
        }
        if (action->actionName == "st" && !fires("shoot")) {
            problem(at, "shot without a \"shoot\" frame event: it never fires");
        }
    }
    // Asked only after the loop, when the set holds the names of all the model's actions.
    if (!names.count("sd")) {
        problem(where, "no \"sd\" action, the one every other action falls back to");
    }
    // A bullet picture is required only of models that have the shooting action, and it must be a
    // frame of a sheet, not a picture file.
    if (names.count("st")) {
        if (model->bulletTex.empty()) {
            problem(where, "shoots (\"st\") but has no bullet_tex");
        } else if (!hasFrame(model->bulletTex)) {
            problem(where, "bullet_tex \"" + model->bulletTex + "\" is in none of its sheets");
        }
    }
}

// ---- scene files --------------------------------------------------------------------------

void ZvAssetValidator::checkScene(const std::string& file) {
    // A scene file can be named more than once; only the first call gets through, so its problems
    // are reported a single time.
    if (checkedScenes_.insert(file).second) {
        checkNumbers(file, [&] { checkSceneFile(file); });
    }
}

void ZvAssetValidator::checkSceneFile(const std::string& file) {
    lark::FileUtils* files = lark::FileUtils::getInstance();
    const std::string where = file;
    tinyxml2::XMLDocument doc;
    // The order counts: the text is parsed only if the file exists, and the root is asked for only
    // after a successful parse.
    if (!files->isFileExist(file) ||
        doc.Parse(files->getStringFromFile(file).c_str()) != tinyxml2::XML_SUCCESS ||
        !doc.RootElement()) {
        problem(where, "scene file missing or not an XML document");
        return;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    const float ground = float(ZvCatalogParser::toDouble(text(root, "gnd_line")));
    const float sx = float(ZvCatalogParser::toDouble(text(root, "def_sx")));
    const float ex = float(ZvCatalogParser::toDouble(text(root, "def_ex")));
    // Both limits are themselves refused: 100 and 1136 fail, 101 and 1135 pass.
    if (ground <= 100.0f || ground >= kFieldTop) {
        problem(where, "gnd_line missing or off the screen");
    }
    // The band must have some width, so def_sx equal to def_ex is refused, while def_ex may lie
    // exactly on the field's edge.
    if (!(sx >= 0.0f && sx < ex && ex <= kFieldWidth)) {
        problem(where, "spawn band def_sx..def_ex is empty or off the field");
    }
    const std::string sky = text(root, "sky_img");
    const std::string bg = text(root, "bg_img");
    checkPicture(where + " sky_img", sky);
    checkPicture(where + " bg_img", bg);
    lark::TextureCache* textures = lark::TextureCache::getInstance();
    // A missing picture was reported by checkPicture just above, so only one that loads is
    // measured. A bg_img 400 high under a gnd_line of 420 leaves 20 uncovered.
    if (lark::Texture2D* t = files->isFileExist(bg) ? textures->addImage(bg) : nullptr) {
        if (t->getContentSize().height < ground) {
            problem(where, "bg_img is lower than gnd_line: the top of the ground is bare");
        }
    }
    if (lark::Texture2D* t = files->isFileExist(sky) ? textures->addImage(sky) : nullptr) {
        // The sky is measured down from the top of the field: a picture 700 high ends at 1136 -
        // 700 = 436, so with gnd_line at 400 a gap of 36 would show.
        if (kFieldTop - t->getContentSize().height > ground) {
            problem(where, "sky_img ends above gnd_line: a gap shows at the horizon");
        }
    }
    // Loaded before the objects are walked, because pictures that come from sheets are looked up
    // among the loaded frames.
    loadSheets(where + " preloads", sheetNames(text(root, "preloads"), ';', 0));

    const tinyxml2::XMLElement* objs = child(root, "scene_objs");
    if (!objs) {
        problem(where, "no scene_objs");
        return;
    }
    int n = 0;
    int obstacles = 0;
    for (const tinyxml2::XMLElement* o = objs->FirstChildElement("scene_obj"); o;
         o = o->NextSiblingElement("scene_obj")) {
        // Counts every scene_obj from 1, of whatever type, so "object 3" in a report is the third
        // one in the file.
        ++n;
        const std::string at = where + " object " + std::to_string(n);
        // A missing or unreadable t becomes -1, which none of the types uses, and so is reported
        // as unknown.
        const int t = o->IntAttribute("t", -1);
        const int imgsrc = ZvCatalogParser::toInt(text(o, "imgsrc"));
        auto picture = [&](const std::string& name) {
            // The same rule as for blends: 1 means a picture file, anything else a frame of a
            // sheet.
            if (imgsrc == 1 ? !files->isFileExist(name) : !hasFrame(name)) {
                problem(at, "picture \"" + name + "\" not found" +
                                (imgsrc == 1 ? "" : " in the preloaded sheets"));
            }
        };
        if (t == 0) {
            picture(text(o, "imgname"));
        } else if (t == 1) {
            const int first = ZvCatalogParser::toInt(text(o, "startfrm"));
            const std::string countText = text(o, "frmcount");
            // A missing frmcount stands for a single frame; only a count that is given can be
            // below 1.
            const int count = countText.empty() ? 1 : ZvCatalogParser::toInt(countText);
            if (count < 1) {
                problem(at, "animation without frames");
            }
            // startfrm 2 with frmcount 3 looks for frames 2, 3 and 4. A count below 1, reported
            // above, runs the loop not at all.
            for (int k = first; k < first + count; ++k) {
                picture(frameName(text(o, "aniprefix"), k));
            }
        } else if (t == 2) {
            // Counted before its own checks, so an obstacle with problems still keeps the "no
            // obstacles" report away.
            ++obstacles;
            const float y = float(ZvCatalogParser::toDouble(text(o, "y")));
            const int z = ZvCatalogParser::toInt(text(o, "z"));
            // z may differ from three times y by up to 3 either way: y = 200.5 gives 601.5, so
            // whole numbers from 599 to 604 pass.
            if (std::fabs(float(z) - 3.0f * y) > 3.0f) {
                problem(at,
                        "obstacle depth z " + std::to_string(z) +
                            " does not match its y (z = 3 y): arrows and drawing order disagree");
            }
            if (ZvCatalogParser::toDouble(text(o, "radius")) <= 0.0) {
                problem(at, "obstacle without a radius: enemies cannot take cover or walk round");
            }
            const std::string scale = text(o, "scale");
            // The scale is optional, unlike the radius: only one that is given has to be above 0.
            if (!scale.empty() && ZvCatalogParser::toDouble(scale) <= 0.0) {
                problem(at, "obstacle scale must be above 0");
            }
            const tinyxml2::XMLElement* blend = child(o, "blend");
            if (!blend) {
                problem(at, "obstacle without a blend: nothing to see or hit");
                continue;
            }
            ZvBlendShapeInfo* info = ZvBlendShapeInfo::getBlendShapeInfoData(blend);
            // A reference of our own keeps the blend alive through the check and is given back
            // after it. A null goes on to checkBlend, which reports it.
            if (info) {
                info->retain();
            }
            checkBlend(at, info, false);
            if (info) {
                info->release();
            }
        } else if (t != 5) {
            // Type 5 is accepted without any check of its own; whatever is not 0, 1, 2 or 5 ends
            // up here.
            problem(at, "unknown object type t=" + std::to_string(t) + " (skipped by the game)");
        }
    }
    if (obstacles == 0) {
        problem(where, "no obstacles: enemies have nothing to take cover behind");
    }
}
