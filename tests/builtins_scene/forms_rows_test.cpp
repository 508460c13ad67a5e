// The forms editor rows: values, look-ups and the forms file (in a temporary program folder), the
// editing and shaper steps under a centred pointer, the drawings as queued 3D lines on the
// recording double, and the extrusions and sweeps into the main scene's world table.

#include "apps/player_setup.h"
#include "scene_object_fixture.h"

#include "builtins/modelling/builtins_modelling.h"
#include "builtins/modelling/forms_state.h"
#include "builtins/scene/objects/added_objects.h"
#include "device/render_device.h"
#include "device/buffers/vertex_formats.h"
#include "device/view_matrices.h"
#include "device/d3d11/device_d3d11.h"
#include "modelling/forms/form_picking.h"
#include "modelling/forms/form_records.h"
#include "player/data_folders.h"
#include "player/frame/frame_drive.h"
#include "player/window/input_state.h"
#include "player/window/view_camera.h"
#include "render/drawing/draw_device.h"
#include "device_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/resource.h>
#include <tuple>
#include <vector>

namespace {

using Args = BuiltinArgs;

// Drives the forms editor through its row declarations, as a script would, and checks the results
// in the global editor state, the saved file, the queued line vertices or the main scene's meshes.
// The fixture shares one recording device across the suite and resets the editor, pointer, folder
// and main scene around each test. Most tests create forms first, then select one, because many
// rows work on the current form and some also need the previous one. Tests that count lines empty
// the queue before drawing and decode it afterwards.
int32_t row(const char* d, const Args& a = Args()) { return callInt(d, a); }

// One queued line with its two ends and the colour of its first end. The comparison allows a
// difference of 1 in each channel, because a half intensity is 127.5 in bytes and may be stored as
// 127 or 128.
struct Line {
    Vec3 a, b;
    uint8_t rgb[3];
    bool is(int r, int g, int b) const { return std::abs(rgb[0] - r) <= 1 && std::abs(rgb[1] - g) <= 1 && std::abs(rgb[2] - b) <= 1; }
};

// Fixture for the rows. The device and its call log are static and last for the suite, while the
// folder, window size and editor state belong to one test. The kept members hold the globals that
// SetUp overwrites and TearDown writes back.
class FormsRows : public SceneObjects {
protected:
    // The recording creator has to be in place before the device is created, or the resize would
    // ask the real creator for its objects.
    static void SetUpTestSuite() {
        ASSERT_TRUE(playerStaticSetup());
        useRecordingCreator(&log);
        dev = std::make_unique<RenderDevice>();
        devCreateOrResize(*dev, 64, 64);
    }
    // The device goes first, while the recording creator is still installed, and the real creator
    // comes back for later suites.
    static void TearDownTestSuite() {
        dev.reset();
        useRealCreator();
    }
    void SetUp() override {
        SceneObjects::SetUp();
        drawDeviceUse(dev.get());
        devProjectionFromFocal(*dev);
        keptWidth = viewWidth;
        keptHeight = viewHeight;
        // A fixed size makes the pointer's centre known: 1024 / 2 = 512 and 768 / 2 = 384.
        viewWidth = 1024;
        viewHeight = 768;
        inputState = InputState{};
        inputState.mouseX = 512;  // the centre: form space (pan (zoom - 1)) is (0, 0) without a pan
        inputState.mouseY = 384;
        // The folder text is copied before it is replaced below, so that TearDown can restore the
        // bytes exactly.
        std::memcpy(keptFolder, dataFolders.projectFolder, sizeof keptFolder);
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array.
        // Afterwards it holds the real folder name.
        char pattern[] = "/tmp/forms_rows_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        folderTextSet(dataFolders.projectFolder, pattern);
        // The reset empties the set list but keeps the editing switches and the image name. The
        // assignment after it brings those to their defaults too, so that nothing carries over
        // from an earlier test.
        formsResetEditor();
        formsEditor = FormsEditorState();
        emptyMainScene();
    }
    // Forms and meshes are released before the globals return to their old values. The 3D line
    // count is zeroed because the device outlives the test and its queue would otherwise reach the
    // next one. The device is detached before the base fixture takes down its own state.
    void TearDown() override {
        formsResetEditor();
        formsEditor = FormsEditorState();
        emptyMainScene();
        std::filesystem::remove_all(folder);
        std::memcpy(dataFolders.projectFolder, keptFolder, sizeof keptFolder);
        inputState = InputState{};
        viewWidth = keptWidth;
        viewHeight = keptHeight;
        dev->lineVertexCount3d = 0;
        drawDeviceUse(nullptr);
        SceneObjects::TearDown();
    }
    // Drops the meshes that the extrusion rows left in the main scene, which is not the scene the
    // base fixture makes current. The count is cleared after the loop, which uses it as its bound.
    static void emptyMainScene() {
        for (int32_t i = 0; i < mainScene.worldCount; ++i) sceneDropWorld(&mainScene, i);
        mainScene.worldCount = 0;
    }
    std::string file() const { return folder + "/forms.dat"; }
    // A missing file counts as 0 bytes, so a test can compare sizes without checking first that
    // the file exists.
    size_t fileSize() const { return std::filesystem::exists(file()) ? size_t(std::filesystem::file_size(file())) : 0; }
    std::vector<uint8_t> fileBytes() const {
        std::ifstream in(file(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Replaces the whole file, since opening the stream truncates it. The stream closes on return,
    // so a restore called next sees the full contents.
    void writeFile(const std::vector<uint8_t>& bytes) const {
        std::ofstream out(file(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static Form* formOf(int32_t set, int32_t form) { return formAt(set, form); }
    // Runs one shaper step with the left button down. The button is not released here: whether the
    // step clears it is part of what the tests check.
    static void click() {
        inputState.leftButton = 1;
        row("int formShaperEdit()");
    }
    // The 3D lines queued since the last flush.
    static std::vector<Line> queued() {
        std::vector<Line> out;
        const EffectBuffer& b = dev->lineBatch3d;
        // The colour's place in a vertex comes from the device's own format tables, so the reader
        // follows the layout the batch was built with.
        const int32_t colour = devFieldPosition(b.baseFormat, FIELD_COLOUR) + b.fieldOffset1;
        // Two consecutive vertices make a line, and the bound skips a last vertex without a
        // partner. Each position is three floats, 12 bytes, copied out so that the packed vertex
        // needs no particular alignment.
        for (int32_t i = 0; i + 1 < dev->lineVertexCount3d; i += 2) {
            Line l;
            std::memcpy(&l.a, b.vertexCursor + size_t(i) * size_t(b.stride), 12);
            std::memcpy(&l.b, b.vertexCursor + size_t(i + 1) * size_t(b.stride), 12);
            std::memcpy(l.rgb, b.vertexCursor + size_t(i) * size_t(b.stride) + colour, 3);
            out.push_back(l);
        }
        return out;
    }
    // Counts the lines of one colour. Edges, strokes, markers and crosses differ in colour, so
    // this tells how many of each kind were drawn.
    static int count(const std::vector<Line>& lines, int r, int g, int b) {
        int n = 0;
        for (const Line& l : lines) n += l.is(r, g, b);
        return n;
    }

    static inline D3D11CallLog log;
    static inline std::unique_ptr<RenderDevice> dev;
    std::string folder;
    char keptFolder[FOLDER_TEXT_SIZE] = {};
    int32_t keptWidth = 0, keptHeight = 0;
};

// Walks the four row lists and checks that each declaration is registered, then fixes the total. A
// row added to or removed from the counted lists changes the 66, which has to be updated with it.
TEST_F(FormsRows, EveryRowHasItsHandler) {
    for (const BuiltinRowList& list : {formsStateRows(), formsEditingRows(), formsDrawingRows(), formsExtrusionRows()}) {
        for (int32_t i = 0; i < list.intCount; ++i) expectRowsRegistered(list.intRows[i].declaration);
        for (int32_t i = 0; i < list.floatCount; ++i) expectRowsRegistered(list.floatRows[i].declaration);
    }
    const int32_t rows = formsStateRows().intCount + formsEditingRows().intCount + formsEditingRows().floatCount +
                         formsDrawingRows().intCount + formsExtrusionRows().intCount;
    EXPECT_EQ(rows, 66);
}

// Saves a form and an empty set, then restores them behind a set already in memory. The file holds
// a name of 1024 bytes and a set count, then for each set a form count and its forms, each form
// being 24 bytes plus 12 for each point.
TEST_F(FormsRows, FileSizesRoundTripAndRestoreAppends) {
    EXPECT_EQ(row("int formsBackup()"), 0);
    EXPECT_EQ(fileSize(), 1028u) << "the name and a set count of 0";

    char name[64] = "shapes.png";
    EXPECT_EQ(row("int setFormImageFile(char * filename)", Args().text(0, name, 64)), 0);
    EXPECT_EQ(row("int formCreateTri()"), 0);  // 3 points
    EXPECT_EQ(row("int formNewForms()"), 1);    // an empty set
    // Values unlike the defaults, so that a field lost on the way through the file shows up in the
    // checks after the restore.
    formOf(0, 0)->offset = {2, -3};
    formOf(0, 0)->offsetExtra = 0.5f;
    formOf(0, 0)->pointLens[1] = 2.5f;
    EXPECT_EQ(row("int formsBackup()"), 0);
    // Here 1028 bytes of head, 4 for the first form count, 24 + 36 for the triangle and 4 for the
    // empty set's count make 1096.
    EXPECT_EQ(fileSize(), 1028u + 4 + (24 + 12 * 3) + 4);
    const std::vector<uint8_t> saved = fileBytes();
    float second;
    std::memcpy(&second, &saved[1028 + 4 + 20], 4);
    EXPECT_EQ(second, 0.5f) << "reserved written twice";

    formsResetEditor();
    // The reset keeps the image name, so it is wiped by hand. Otherwise the later comparison would
    // pass even if the restore did not read the name.
    std::memset(formsEditor.formImageFile, 0, sizeof formsEditor.formImageFile);
    row("int formCreateQuad()");
    Form* kept = formOf(0, 0);
    // The current form, the previous form, the view and the def value get marks of their own, to
    // show that a restore adds sets without touching the editing state.
    formSelected = kept;
    formsEditor.previousForm = kept;
    formView = {1, 2, 3};
    formsEditor.def = 9;
    EXPECT_EQ(row("int formsRestore()"), 0);
    EXPECT_EQ(formSets.count, 3);
    EXPECT_EQ(formOf(0, 0), kept) << "the sets in memory stay in front";
    EXPECT_EQ(formOf(0, 0)->pointCount, 4);
    const Form* f = formOf(1, 0);
    ASSERT_EQ(f->pointCount, 3);
    EXPECT_EQ(f->offset.x, 2);
    EXPECT_EQ(f->offset.y, -3);
    EXPECT_EQ(f->offsetExtra, 0.5f);
    EXPECT_EQ(f->pointLens[1], 2.5f);
    EXPECT_EQ(f->formTag, 0);
    // A set without forms comes back as an empty set, so the indices of sets saved after it would
    // not shift.
    EXPECT_EQ(formsGetSet(2)->forms.count, 0);
    EXPECT_STREQ(formsEditor.formImageFile, "shapes.png");
    EXPECT_EQ(formSelected, kept);
    EXPECT_EQ(formsEditor.previousForm, kept);
    EXPECT_EQ(formView.zoom, 3);
    EXPECT_EQ(formsEditor.def, 9);

    char back[64] = {};
    EXPECT_EQ(row("int getFormImageFile(char * filename)", Args().text(0, back, 64)), 0);
    EXPECT_STREQ(back, "shapes.png");

    // The second reserved copy wins.
    std::vector<uint8_t> other = saved;
    const float first = 7.0f;
    // The first copy lies at byte 8 of the form's header and the second at byte 20. Only the first
    // is changed to 7, so reading 0.5 back shows which one is used.
    std::memcpy(&other[1028 + 4 + 8], &first, 4);
    writeFile(other);
    formsResetEditor();
    row("int formsRestore()");
    EXPECT_EQ(formOf(0, 0)->offsetExtra, 0.5f);

    std::filesystem::remove(file());
    EXPECT_EQ(row("int formsRestore()"), 0) << "no file: nothing changes";
    // The two sets from the restore before are still there, because a missing file neither clears
    // nor adds anything.
    EXPECT_EQ(formSets.count, 2);
}

// Damages a good file in one place at a time and checks that nothing of it reaches the editor. A
// restore therefore has to check the whole file before it changes the set list or the image name.
TEST_F(FormsRows, ShortOrBadFilesChangeNothing) {
    row("int formCreateQuad()");
    row("int formCreateCircle()");
    row("int formsBackup()");
    const std::vector<uint8_t> good = fileBytes();
    // Returns a copy with one 32-bit value replaced, so the cases do not build on each other's
    // damage.
    auto patched = [&](size_t at, int32_t v) {
        std::vector<uint8_t> b = good;
        std::memcpy(&b[at], &v, 4);
        return b;
    };
    // The first form starts after the 1028 bytes of head and the first set's form count, and its
    // point count is 4 bytes further in.
    const size_t firstForm = 1028 + 4;
    // The cases cover cuts in the name, the set count and the last form, then counts that are
    // negative, over the limit or larger than the data. A count of 4096 points is allowed as such,
    // but needs 49152 bytes while the file has 1324, so the limit alone would not catch it.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"shorter than the name", std::vector<uint8_t>(good.begin(), good.begin() + 1000)},
        {"no set count", std::vector<uint8_t>(good.begin(), good.begin() + 1026)},
        {"truncated in the last form", std::vector<uint8_t>(good.begin(), good.end() - 5)},
        {"a point count of 5000", patched(firstForm + 4, 5000)},
        {"a negative point count", patched(firstForm + 4, -1)},
        {"a point count past the bytes", patched(firstForm + 4, 4096)},
        {"a set count past the bytes", patched(1024, 1 << 30)},
        {"a negative set count", patched(1024, -2)},
        {"a form count past the bytes", patched(1028, 100000)},
    };
    // One empty set and a known name stand as witnesses: a partly applied file would change the
    // count or the text.
    formsResetEditor();
    std::strcpy(formsEditor.formImageFile, "kept");
    row("int formNewForms()");
    for (const auto& c : cases) {
        writeFile(c.bytes);
        EXPECT_EQ(row("int formsRestore()"), 0) << c.what;
        EXPECT_EQ(formSets.count, 1) << c.what;
        EXPECT_STREQ(formsEditor.formImageFile, "kept") << c.what;
    }
    // The undamaged file still loads and adds its two sets to the one in memory, so the refusals
    // above came from the damage and not from the setup.
    writeFile(good);
    row("int formsRestore()");
    EXPECT_EQ(formSets.count, 3);
}

// Makes the second backup run out of room and checks that the first file survives byte for byte.
// That needs the new data to be written elsewhere and put in place after it is complete.
TEST_F(FormsRows, AFailedWriteKeepsTheOldFile) {
    row("int formCreateQuad()");
    row("int formsBackup()");
    const std::vector<uint8_t> old = fileBytes();
    for (int i = 0; i < 3; ++i) row("int formCreateCircle()");
    rlimit kept;
    getrlimit(RLIMIT_FSIZE, &kept);
    rlimit small = kept;
    // The four sets need 1028 + 76 + 3 * 220 = 1764 bytes, so the write fails part of the way
    // through. Only the soft limit is lowered, which lets the process raise it again afterwards.
    small.rlim_cur = 1100;  // the name fits, the forms do not
    // Going over the size limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that the row can handle.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int32_t result = row("int formsBackup()");
    // The limit and the signal handler are restored before any check, so that the rest of the test
    // run is not held to 1100 bytes a file.
    setrlimit(RLIMIT_FSIZE, &kept);
    std::signal(SIGXFSZ, previous);
    // The row returns 0 after a failed write too, so its result does not tell a script whether the
    // file was saved.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(fileBytes(), old);
    EXPECT_EQ(formSets.count, 4);
    int others = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) others += e.path().filename() != "forms.dat";
    EXPECT_EQ(others, 0) << "the temporary file goes";
}

// Checks the index rules of the look-up rows. Set and form indices clamp to the nearest existing
// one, but an empty list or set gives -1, and so does a point index or point count out of range.
TEST_F(FormsRows, ValuesLookUpsAndRefusals) {
    EXPECT_EQ(row("int formsSetRAYON(int value)", Args().i(0, 7)), 0);
    EXPECT_EQ(row("int formsGetRAYON()"), 7);
    row("int formsSetDEF(int value)", Args().i(0, 5));
    row("int formsSetMISC(int value)", Args().i(0, 2));
    EXPECT_EQ(row("int formsGetDEF()"), 5);
    EXPECT_EQ(row("int formsGetMISC()"), 2);

    // Empty list: refused.
    EXPECT_EQ(row("int formGetFormNumber(int nf,int cf)", Args().i(0, 0)), -1);
    EXPECT_EQ(row("int formNewFormFromIndex(int clf)", Args().i(0, 0)), -1);
    EXPECT_EQ(row("int formDelete(int n)", Args().i(0, 0)), -1);
    EXPECT_EQ(row("int formSetTagFormFromIndex(int clf,int cf,int tag)", Args().i(0, 0).i(1, 0).i(2, 1)), -1);

    EXPECT_EQ(row("int formNewForms()"), 0);
    EXPECT_EQ(row("int formNewForms()"), 1);
    EXPECT_EQ(row("int formNewForms()"), 2);
    EXPECT_EQ(row("int formGetNBForms()"), 3);
    EXPECT_EQ(row("int formSetTagFormFromIndex(int clf,int cf,int tag)", Args().i(0, 0).i(1, 0).i(2, 1)), -1)
        << "an empty set";
    EXPECT_EQ(row("int formNewFormFromIndex(int clf)", Args().i(0, 99)), 0) << "past the end: the last set";
    // The result is the new form's index within its set: 0 for the first form of the last set,
    // then 1.
    EXPECT_EQ(row("int formNewFormFromIndex(int clf)", Args().i(0, 2)), 1);
    // The result is the number of forms in the set. Set 99 clamps to the last one, which has two,
    // and -4 clamps to the first, which is empty.
    EXPECT_EQ(row("int formGetFormNumber(int nf,int cf)", Args().i(0, 99).i(1, 5)), 2);
    EXPECT_EQ(row("int formGetFormNumber(int nf,int cf)", Args().i(0, -4)), 0);
    Form* f = formOf(2, 1);
    EXPECT_EQ(f->pointCount, 0);
    EXPECT_EQ(f->formTag, 0);
    // A new form has len 1 in its whole table of 4096, not just up to its point count, so points
    // added later start with a usable len.
    EXPECT_EQ(f->pointLens[4095], 1.0f);

    float v[3] = {1.5f, -2.5f, 9};
    // A slot can be written while the form still has no points. The third coordinate, 9, is not
    // kept, as the form is flat, and it reads back as 0.
    EXPECT_EQ(row("int formSetPointFromIndex(int clf,int cf,int n,vector v)", Args().i(0, 2).i(1, 1).i(2, 0).vec(3, v)), 0);
    EXPECT_EQ(row("int formSetNumberOfPointsFromIndex(int clf,int cf,int nb)", Args().i(0, 2).i(1, 9).i(2, 1)), 0);
    EXPECT_EQ(f->pointCount, 1) << "form 9 clamps to the last";
    float out[3] = {7, 7, 7};
    EXPECT_EQ(row("int formGetPointFromIndex(int clf,int cf,int n,vector v)", Args().i(0, 2).i(1, 1).i(2, 0).vec(3, out)), 0);
    EXPECT_EQ(out[0], 1.5f);
    EXPECT_EQ(out[1], -2.5f);
    EXPECT_EQ(out[2], 0.0f);
    // Point slots run from 0 to 4095, so these are the first bad values on either side. A count
    // may reach 4096, which is why the loop below tries 4097.
    for (int32_t n : {-1, 4096}) {
        EXPECT_EQ(row("int formGetPointFromIndex(int clf,int cf,int n,vector v)", Args().i(0, 2).i(1, 1).i(2, n).vec(3, out)), -1);
        EXPECT_EQ(row("int formSetPointFromIndex(int clf,int cf,int n,vector v)", Args().i(0, 2).i(1, 1).i(2, n).vec(3, v)), -1);
        EXPECT_EQ(row("int formDelPointFromIndex(int clf,int cf,int n)", Args().i(0, 2).i(1, 1).i(2, n)), -1);
    }
    for (int32_t nb : {-1, 4097})
        EXPECT_EQ(row("int formSetNumberOfPointsFromIndex(int clf,int cf,int nb)", Args().i(0, 2).i(1, 1).i(2, nb)), -1);
    EXPECT_EQ(f->pointCount, 1);

    // One point, or n at the count: the form stays.
    EXPECT_EQ(row("int formDelPointFromIndex(int clf,int cf,int n)", Args().i(0, 2).i(1, 1).i(2, 0)), 0);
    EXPECT_EQ(f->pointCount, 1);
    row("int formSetNumberOfPointsFromIndex(int clf,int cf,int nb)", Args().i(0, 2).i(1, 1).i(2, 3));
    f->points[1] = {1, 1};
    f->points[2] = {2, 2};
    f->pointLens[2] = 3.0f;
    row("int formDelPointFromIndex(int clf,int cf,int n)", Args().i(0, 2).i(1, 1).i(2, 3));
    EXPECT_EQ(f->pointCount, 3);
    // Deleting point 1 of three moves point 2 down into its place, so (2, 2) is now at index 1.
    // The lens keep their indices, so a len no longer belongs to the point it was set for.
    row("int formDelPointFromIndex(int clf,int cf,int n)", Args().i(0, 2).i(1, 1).i(2, 1));
    EXPECT_EQ(f->pointCount, 2);
    EXPECT_EQ(f->points[1].x, 2);
    EXPECT_EQ(f->pointLens[2], 3.0f) << "lens do not move";

    // formDelete: past the last nothing, below 0 the first; the freed current and previous forms go.
    Form* first = formOf(0, 0);
    EXPECT_EQ(row("int formDelete(int n)", Args().i(0, 5)), 0);
    EXPECT_EQ(formSets.count, 3);
    // The current form sits in the last set and the previous form in the first, so the two
    // deletions below free them one at a time.
    formSelected = f;
    formSelectedSetIndex = 2;
    formsEditor.previousForm = first;
    // Index -1 deletes the first set, which clears the previous form that pointed into it. The
    // current form survives, and its set moves from index 2 to 1.
    EXPECT_EQ(row("int formDelete(int n)", Args().i(0, -1)), 0);
    EXPECT_EQ(formSets.count, 2);
    EXPECT_EQ(formsEditor.previousForm, nullptr);
    EXPECT_EQ(formSelected, f);
    EXPECT_EQ(row("int formDelete(int n)", Args().i(0, 1)), 0);
    EXPECT_EQ(formSelected, nullptr);
    // What remains is the middle set, which never received a form.
    EXPECT_EQ(formsGetSet(0)->forms.count, 0);
    EXPECT_EQ(row("int formDelete(int n)", Args().i(0, 0)), 0);
    EXPECT_EQ(formSets.count, 0);
    // Both ends of the list must be null once the last set is gone, or the next insertion would
    // link to freed memory.
    EXPECT_EQ(formSets.first, nullptr);
    EXPECT_EQ(formSets.last, nullptr);
}

TEST_F(FormsRows, ResetKeepsEditingSwitchesAndTheImageName) {
    row("int formCreateQuad()");
    formSelected = formOf(0, 0);
    formsEditor.previousForm = formSelected;
    // The values are given in the order the members are declared, so a member added in the middle
    // would shift the ones after it. They differ from the reset values where the reset is expected
    // to act.
    formsEditor = {formsEditor.previousForm, 5, 3, 1, 1, 1, 2, 3, 9.0f, 0, 0, 0, {}};
    std::strcpy(formsEditor.formImageFile, "name");
    formView = {1, 2, 3};
    formSelectedSetIndex = 0;
    formRevolutionCurves.scale[3] = 2.0f;
    EXPECT_EQ(row("int formsReset()"), 0);
    const FormsEditorState& e = formsEditor;
    EXPECT_EQ(formSets.count, 0);
    EXPECT_EQ(formSelected, nullptr);
    EXPECT_EQ(e.previousForm, nullptr);
    EXPECT_EQ(formSelectedSetIndex, -1);
    // The reset gives def 16, misc 4 and, below, rayon 4, the sizes that the shape tests build on.
    // No shaper vertex is -1, while the picked vertex goes back to 0.
    EXPECT_EQ(std::tie(e.pickedVertex, e.shaperVertex, e.dragging, e.shaperMode, e.def, e.misc), std::tuple(0, -1, 0, 0, 16, 4));
    EXPECT_EQ(e.rayon, 4.0f);
    EXPECT_EQ(std::tie(formView.panX, formView.panY, formView.zoom), std::tuple(0.0f, 0.0f, 12.0f));
    EXPECT_EQ(formRevolutionCurves.scale[3], 0.0f);
    EXPECT_EQ(e.editing, 1);
    EXPECT_EQ(std::tie(e.drawPoints, e.drawNormals, e.drawCrosses), std::tuple(0, 0, 0));
    EXPECT_STREQ(e.formImageFile, "name");
    char longName[1500];
    std::memset(longName, 'a', sizeof longName - 1);
    longName[sizeof longName - 1] = '\0';
    row("int setFormImageFile(char * filename)", Args().text(0, longName, int32_t(sizeof longName)));
    // Of the 1499 characters, 1023 are kept, which leaves room for the terminator in the 1024
    // bytes that the name takes in the file.
    EXPECT_EQ(std::strlen(e.formImageFile), 1023u);
}

TEST_F(FormsRows, ShapesTransformsAndSubdivisions) {
    // Each entry gives the first point and one later point k, which together fix size and
    // direction. Point 4 of the 16 on the circle is a quarter turn, (0, 4). The spiral's last
    // point has radius 4 after 15 quarter turns, which is (0, -4).
    const struct {
        const char* row;
        int32_t points, tag;
        Vec2 p0, pk;
        int32_t k;
    } shapes[] = {
        {"int formCreateCircle()", 16, 0, {4, 0}, {0, 4}, 4},
        {"int formCreateQuad()", 4, 0, {-4, -4}, {-4, 4}, 3},
        {"int formCreateTri()", 3, 0, {0, -2}, {2, 0.8660254f * 4 - 2}, 1},
        {"int formCreateSpiral()", 16, 1, {0.25f, 0}, {4 * std::cos(15 * 4 * 2 * 3.14159265f / 16), 4 * std::sin(15 * 4 * 2 * 3.14159265f / 16)}, 15},
    };
    int32_t set = 0;
    for (const auto& s : shapes) {
        EXPECT_EQ(row(s.row), 0) << s.row;
        // Each shape opens a new set of its own, so the set index goes up while the form index
        // stays 0.
        const Form* f = formOf(set++, 0);
        ASSERT_EQ(f->pointCount, s.points) << s.row;
        EXPECT_EQ(f->formTag, s.tag) << s.row;
        EXPECT_NEAR(f->points[0].x, s.p0.x, 1e-4) << s.row;
        EXPECT_NEAR(f->points[0].y, s.p0.y, 1e-4) << s.row;
        EXPECT_NEAR(f->points[s.k].x, s.pk.x, 1e-4) << s.row;
        EXPECT_NEAR(f->points[s.k].y, s.pk.y, 1e-4) << s.row;
        EXPECT_EQ(f->pointLens[0], 1.0f);
        EXPECT_EQ(formSelected, nullptr) << "the current form does not change";
    }
    EXPECT_EQ(formSets.count, 4);
    EXPECT_EQ(row("int formCreateCopy()"), -1) << "no current form";
    EXPECT_EQ(row("int formSubdivise()"), -1);

    ASSERT_EQ(row("int formSelect(int nf,int cf)", Args().i(0, 1).i(1, 0)), 0);
    Form* quad = formOf(1, 0);
    EXPECT_EQ(formSelected, quad);
    // The offset is there to show that subdividing and copying take the points as they are and
    // start the new form at offset 0.
    quad->offset = {3, 3};
    EXPECT_EQ(row("int formSubdivise()"), 0);
    const Form* thirds = formOf(4, 0);
    // Each edge gives two points, at one third and two thirds, and the corners are dropped. The
    // edge from x = -4 to 4 gives -4/3 and 4/3, so 4 edges make 8 points.
    ASSERT_EQ(thirds->pointCount, 8);
    EXPECT_NEAR(thirds->points[0].x, -4.0f / 3, 1e-5);
    EXPECT_NEAR(thirds->points[0].y, -4, 1e-5);
    EXPECT_NEAR(thirds->points[1].x, 4.0f / 3, 1e-5);
    EXPECT_EQ(thirds->offset.x, 0.0f);
    EXPECT_EQ(row("int formCreateCopy()"), 0);
    EXPECT_EQ(formOf(5, 0)->pointCount, 4);
    EXPECT_EQ(formOf(5, 0)->offset.x, 0.0f);

    // Open polyline of 3 points: 4 points.
    quad->pointCount = 3;
    row("int formTag()");
    EXPECT_EQ(quad->formTag, 1);
    row("int formSubdivise()");
    EXPECT_EQ(formOf(6, 0)->pointCount, 4);
    EXPECT_EQ(formOf(6, 0)->formTag, 1);
    row("int formTag()");
    EXPECT_EQ(quad->formTag, 0);

    quad->pointCount = 1;
    quad->points[0] = {1, 0};
    // A positive angle turns clockwise with y upwards: 90 degrees take (1, 0) to (0, -1). The
    // scale by 3 then gives (0, -3), and the move by (1, 1) gives (1, -2).
    EXPECT_EQ(row("int formRotate(float ang)", Args().f(0, 90)), 0);
    EXPECT_NEAR(quad->points[0].x, 0, 1e-5);
    EXPECT_NEAR(quad->points[0].y, -1, 1e-5);
    row("int formScale(float sx,float sy)", Args().f(0, 2).f(1, 3));
    EXPECT_NEAR(quad->points[0].y, -3, 1e-5);
    row("int formTranslateVertex(int n,float x,float y)", Args().i(0, 0).f(1, 1).f(2, 1));
    EXPECT_NEAR(quad->points[0].x, 1, 1e-5);
    EXPECT_EQ(row("int formTranslateVertex(int n,float x,float y)", Args().i(0, 4096).f(1, 1)), -1);

    float v[3];
    EXPECT_EQ(row("int formGetCoo(vector v)", Args().vec(0, v)), 0);
    // This row reads the form's offset, 3, and not the coordinates of a point.
    EXPECT_EQ(v[0], 3);
    EXPECT_EQ(row("int formSelectedNB(int n,float x,float y)"), 1);
    row("int formSelectedSetLen(int n,float len)", Args().i(0, 0).f(1, 2.5f));
    EXPECT_EQ(callFloat("float formSelectedGetLen(int n)", Args().i(0, 0)), 2.5f);
    EXPECT_EQ(callFloat("float formSelectedGetLen(int n)", Args().i(0, 4096)), -1.0f);
    EXPECT_EQ(callFloat("float formOldGetLen(int n)", Args().i(0, 0)), -1.0f) << "no previous form";
    EXPECT_EQ(row("int formOldNB(int n,float x,float y)"), -1);
    row("int formSelect(int nf,int cf)", Args().i(0, 0).i(1, 0));
    // Selecting a form turns the former current form into the previous one, which the rows on the
    // old form then read.
    EXPECT_EQ(formsEditor.previousForm, quad);
    EXPECT_EQ(row("int formOldNB(int n,float x,float y)"), 1);
    EXPECT_EQ(callFloat("float formOldGetLen(int n)", Args().i(0, 0)), 2.5f);
    EXPECT_EQ(row("int formOldGetPoint(int n,vector v)", Args().i(0, 0).vec(1, v)), 0);
    // The stored coordinate, 1, comes back without the form's offset of 3 added to it.
    EXPECT_NEAR(v[0], 1, 1e-5);

    row("int formClear()");
    EXPECT_EQ(std::tie(formSelected->pointCount, formSelected->formTag), std::tuple(0, 1));
}

// Adding, merging and subtracting take the current and the previous form. With either missing, or
// with both the same, the rows still return 0, so the set count is what shows that no form was
// made.
TEST_F(FormsRows, CombinationsNeedTwoDifferentForms) {
    row("int formCreateQuad()");
    row("int formsSetRAYON(int value)", Args().i(0, 2));
    row("int formCreateQuad()");
    for (const char* r : {"int formsAdd()", "int formsMerge()", "int formsSubtract()"}) {
        formSelected = nullptr;
        formsEditor.previousForm = nullptr;
        EXPECT_EQ(row(r), 0) << r;
        formSelected = formOf(0, 0);
        EXPECT_EQ(row(r), 0) << r << " without a previous form";
        formsEditor.previousForm = formSelected;
        EXPECT_EQ(row(r), 0) << r << " with the same form";
        EXPECT_EQ(formSets.count, 2) << r;
    }
    formsEditor.previousForm = formOf(1, 0);
    // The big quad reaches from -4 to 4 and the small one from -2 to 2, so an offset of 4 puts the
    // small one at 2 to 6. The merge must apply that offset to reach x = 6.
    formOf(1, 0)->offset = {4, 4};  // the small quad over the big one's corner
    EXPECT_EQ(row("int formsAdd()"), 0);
    // Adding puts the points of both forms into one list, 4 + 4, without computing where they
    // cross.
    EXPECT_EQ(formOf(2, 0)->pointCount, 8);
    EXPECT_EQ(row("int formsMerge()"), 0);
    EXPECT_EQ(formSets.count, 4);
    const Form* merged = formOf(3, 0);
    EXPECT_EQ(merged->formTag, 0);
    EXPECT_GT(merged->pointCount, 4);
    float maxX = -1e9f;
    for (int32_t i = 0; i < merged->pointCount; ++i) maxX = std::fmax(maxX, merged->points[i].x);
    EXPECT_NEAR(maxX, 6, 1e-4) << "the union reaches the small quad's far side";
    EXPECT_EQ(row("int formsSubtract()"), 0);
    EXPECT_EQ(formSets.count, 5);
}

// Follows a form from the first point through closing to dragging. A click near the first point
// closes the form once it has three points; with fewer it adds another point.
TEST_F(FormsRows, DrawingPointByPointClosesOnlyWithThreePoints) {
    EXPECT_EQ(row("int formStartEdit()"), 0);
    Form* f = formSelected;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::tie(f->pointCount, f->formTag, formsEditor.editing), std::tuple(0, 1, uint8_t(1)));
    formView = {0, 0, 12};
    row("int formsEditAdd(float x,float y)", Args().f(0, 0.05f).f(1, 0));  // within 0.12 of the pointer at (0, 0)
    // The second point is far from the pointer. The next click falls near the first point, but
    // with two points it cannot close the form.
    row("int formsEditAdd(float x,float y)", Args().f(0, 5).f(1, 0));
    click();
    EXPECT_EQ(f->pointCount, 3) << "two points: the click appends";
    EXPECT_NEAR(f->points[2].x, 0, 1e-4);
    EXPECT_EQ(inputState.leftButton, 0);
    EXPECT_EQ(formsEditor.editing, 1);
    // The camera follows the view: its eye is at minus the pan and minus the zoom of 12. The
    // negative zeros compare equal to plain zeros.
    EXPECT_EQ(std::tie(viewCamera.eye.x, viewCamera.eye.y, viewCamera.eye.z), std::tuple(-0.0f, -0.0f, -12.0f));
    f->pointLens[1] = 3.0f;
    click();
    EXPECT_EQ(f->pointCount, 3) << "the closing click adds nothing";
    EXPECT_EQ(formsEditor.editing, 0);
    EXPECT_EQ(f->formTag, 0);
    // Closing sets the lens back to 1, so the value 3 given just before is lost.
    EXPECT_EQ(f->pointLens[1], 1.0f);
    EXPECT_EQ(inputState.leftButton, 1) << "the button stays set";
    EXPECT_EQ(formsEditor.dragging, 0);

    // Dragging: the pick makes the closest form current, then its point follows the pointer.
    formSelected = nullptr;
    // The offset moves the drawn points to 0.55, 5.5 and 0.5 on the x axis. With the pointer at 0,
    // the third is nearest, although the first was placed close by.
    f->offset = {0.5f, 0};
    click();
    EXPECT_EQ(formSelected, f);
    EXPECT_EQ(formsEditor.dragging, 1);
    // There was no current form before this pick, so there is none to become the previous one.
    EXPECT_EQ(formsEditor.previousForm, nullptr);
    EXPECT_EQ(formsEditor.pickedVertex, 2);  // (0, 0) placed at (0.5, 0)
    // The drag moves the whole form through its offset, from 0.5 to 0, instead of changing the
    // stored point.
    EXPECT_NEAR(f->offset.x, 0, 1e-4) << "the picked point under the pointer";
    inputState.leftButton = 0;
    row("int formShaperEdit()");
    EXPECT_EQ(formsEditor.dragging, 0);

    formsEditor.editing = 1;
    // The form is made to look full by its count alone. Both ways of adding a point, the row and
    // the click, have to check the limit before they write.
    f->pointCount = FORM_MAX_POINTS;
    EXPECT_EQ(row("int formsEditAdd(float x,float y)", Args().f(0, 1)), -1);
    click();
    EXPECT_EQ(f->pointCount, FORM_MAX_POINTS) << "a point past 4096 is refused";

    row("int formEndEditClose()");
    EXPECT_EQ(std::tie(f->formTag, formsEditor.editing), std::tuple(0, uint8_t(0)));
    // Editing is switched on again by hand, because the row before ended it. The two rows differ
    // in the tag they leave: closed is 0 and open is 1.
    formsEditor.editing = 1;
    row("int formEndEdit()");
    EXPECT_EQ(std::tie(f->formTag, formsEditor.editing), std::tuple(1, uint8_t(0)));
}

// In normals mode a click chooses a shaper vertex, and the up and down keys then change its len.
// Ten steps from close to each limit show that the value stops at 5 and at 0.
TEST_F(FormsRows, ArrowKeysMoveTheLenWithinZeroAndFive) {
    row("int formCreateQuad()");
    row("int formSelect(int nf,int cf)", Args().i(0, 0).i(1, 0));
    row("int formToggleEditNormals(int onoff)", Args().i(0, 1));
    inputState.mouseX = 0;  // far up left in form space: the corner (-4, 4) is nearest
    inputState.mouseY = 0;
    click();
    EXPECT_EQ(inputState.leftButton, 0);
    const int32_t v = formsEditor.shaperVertex;
    EXPECT_EQ(v, 3);
    EXPECT_EQ(row("int formGetVertex()"), 3);
    EXPECT_EQ(row("int formSelectedNum()"), 0);
    // Key 38 is up and 40 is down. The step clears the key it has handled, so the loop has to
    // press it again each time.
    for (auto [key, start, end] : {std::tuple{38, 4.5f, 5.0f}, {40, 0.3f, 0.0f}}) {
        formSelected->pointLens[v] = start;
        for (int i = 0; i < 10; ++i) {
            inputState.keys[key] = 1;
            row("int formShaperEdit()");
            EXPECT_EQ(inputState.keys[key], 0);
        }
        EXPECT_NEAR(formSelected->pointLens[v], end, 1e-6) << key;
    }
    // With -1 as the vertex, the key must not index the len table. The pointer has not moved, so
    // the closest point asked for below is still corner 3.
    formsEditor.shaperVertex = -1;
    const float before = formSelected->pointLens[3];
    inputState.keys[38] = 1;
    row("int formShaperEdit()");
    EXPECT_EQ(formSelected->pointLens[3], before) << "no shaper vertex: nothing";

    EXPECT_EQ(row("int formGetCloser()"), 3);
    float p[3];
    EXPECT_EQ(row("int formGetPointed(vector v)", Args().vec(0, p)), 0);
    EXPECT_EQ(p[2], 0.0f);
}

// Counts queued lines by colour: cyan edges, green strokes and black markers for a plain form, and
// white edges for the current one. The line count is zeroed before each drawing so that earlier
// lines are not counted.
TEST_F(FormsRows, DrawnLinesOfAFormAndTheGrid) {
    dev->lineFlushGuard = 1;  // every line stays queued (each marker's texture bind would draw them)
    row("int formCreateTri()");
    Form* tri = formOf(0, 0);
    row("int formsDrawCrosses(int onoff)", Args().i(0, 0));
    dev->lineVertexCount3d = 0;
    row("int formDraw(int n,int sub)", Args().i(0, 0).i(1, 0));
    std::vector<Line> lines = queued();
    EXPECT_EQ(lines.size(), 18u) << "3 markers of 4, 3 edges, 3 strokes";
    EXPECT_EQ(count(lines, 0, 255, 255), 3);
    EXPECT_EQ(count(lines, 0, 128, 0), 3);
    EXPECT_EQ(count(lines, 0, 0, 0), 12);
    EXPECT_EQ(dev->stageSlots[0], 1023);

    // Open: 2 edges, 2 strokes, the third marker after the loop.
    tri->formTag = 1;
    tri->pointLens[0] = 2.0f;
    dev->lineVertexCount3d = 0;
    row("int formDraw(int n,int sub)", Args().i(0, 0).i(1, 0));
    lines = queued();
    EXPECT_EQ(lines.size(), 16u);
    EXPECT_EQ(count(lines, 0, 255, 255), 2);
    EXPECT_EQ(count(lines, 0, 128, 0), 2);
    // The first stroke: from the edge's midpoint along its right-hand normal, len 2 long.
    const Line& stroke = lines[5];
    ASSERT_TRUE(stroke.is(0, 128, 0));
    const Vec2 a = tri->points[0], b = tri->points[1];
    EXPECT_NEAR(stroke.a.x, (a.x + b.x) / 2, 1e-5);
    const float length = std::hypot(stroke.b.x - stroke.a.x, stroke.b.y - stroke.a.y);
    EXPECT_NEAR(length, 2.0f, 1e-5);
    EXPECT_GT((stroke.b.x - stroke.a.x) * (b.y - a.y) - (stroke.b.y - stroke.a.y) * (a.x - b.x), 0.0f);

    // The current form, crosses only: 10 records an edge, the marker of the picked point red.
    tri->formTag = 0;
    formSelected = tri;
    row("int formsDrawCrosses(int onoff)", Args().i(0, 1));
    row("int formsDrawPoints(int onoff)", Args().i(0, 0));
    row("int formsDrawNormals(int onoff)", Args().i(0, 0));
    dev->lineVertexCount3d = 0;
    // Set index 9 clamps to the last set, here the only one.
    row("int formsDraw(int n)", Args().i(0, 9));
    lines = queued();
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(count(lines, 255, 255, 255), 3);
    // Each edge gives nine black cross lines followed by its own white line, so the first white
    // line is at index 9 and three edges make 30 lines.
    EXPECT_EQ(count(lines, 0, 0, 0), 27);
    EXPECT_NEAR(lines[0].a.x, a.x + 0.02f / 12, 1e-6);
    EXPECT_TRUE(lines[9].is(255, 255, 255));
    row("int formsDrawPoints(int onoff)", Args().i(0, 1));
    row("int formsDrawCrosses(int onoff)", Args().i(0, 0));
    formsEditor.pickedVertex = 1;
    dev->lineVertexCount3d = 0;
    row("int formsDraw(int n)", Args().i(0, 0));
    lines = queued();
    // A marker is four lines, so the picked point gives 4 red ones and the other two points give 8
    // blue ones.
    EXPECT_EQ(count(lines, 255, 0, 0), 4);
    EXPECT_EQ(count(lines, 0, 0, 255), 8);

    // An empty set and an open form without points draw nothing.
    row("int formNewForms()");
    dev->lineVertexCount3d = 0;
    row("int formsDraw(int n)", Args().i(0, 1));
    EXPECT_EQ(dev->lineVertexCount3d, 0);
    row("int formNewFormFromIndex(int clf)", Args().i(0, 1));
    // The open case needs its own check, because the last marker of an open form is drawn after
    // the loop, and a count of 0 must skip that too.
    formOf(1, 0)->formTag = 1;
    row("int formsDraw(int n)", Args().i(0, 1));
    EXPECT_EQ(dev->lineVertexCount3d, 0);

    dev->lineVertexCount3d = 0;
    row("int formDrawGrid()");
    lines = queued();
    ASSERT_EQ(lines.size(), 130u);
    // The grey is an intensity of 0.2, as 0.2 * 255 = 51. The checks below take the outer ends of
    // the first and last lines, at -48 and 48.
    EXPECT_EQ(count(lines, 51, 51, 51), 130);
    EXPECT_EQ(lines[0].a.x, -48);
    EXPECT_EQ(lines[129].b.x, 48);
    EXPECT_EQ(lines[129].a.y, 48);
    // The queue is emptied before the guard is lifted, so that the lines held back are not drawn
    // later.
    dev->lineVertexCount3d = 0;
    dev->lineFlushGuard = 0;
}

// Directed edges by their end positions: a closed surface has each edge once each way.
bool closedSurface(const MeshObject* o) {
    // Edges are keyed by position and not by vertex index, because walls and caps have separate
    // vertices at the same places. The comparison is exact, so such vertices must have equal
    // coordinates.
    std::map<std::tuple<float, float, float, float, float, float>, int> edges;
    for (int32_t i = 0; i < o->faceCount; ++i) {
        const MeshFace& f = o->faces[i];
        const int32_t v[3] = {f.v0, f.v1, f.v2};
        for (int k = 0; k < 3; ++k) {
            const Vec3 a = o->vertices[v[k]].position, b = o->vertices[v[(k + 1) % 3]].position;
            // A face adds 1 for its edge and takes 1 from the reverse edge. A neighbour wound the
            // same way runs along the edge in the other direction and brings both back to 0, while
            // a gap or a flipped face leaves a remainder.
            ++edges[{a.x, a.y, a.z, b.x, b.y, b.z}];
            --edges[{b.x, b.y, b.z, a.x, a.y, a.z}];
        }
    }
    for (const auto& [edge, n] : edges)
        if (n != 0) return false;
    return true;
}

// Adds up the volumes of the tetrahedra between the origin and each face, a determinant divided by
// 6. The parts outside the body cancel if the mesh is closed, and the sign depends on the winding.
// It reads the face's vertex pointers, so these are tested along with the shape.
double signedVolume(const MeshObject* o) {
    double v = 0;
    for (int32_t i = 0; i < o->faceCount; ++i) {
        const Vec3 a = o->faces[i].p0->position, b = o->faces[i].p1->position, c = o->faces[i].p2->position;
        v += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) - double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
              double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) / 6.0;
    }
    return v;
}

// Extrudes the current form or all sets into meshes. The rows return the index of the new mesh in
// the main scene, or -1 if there is nothing to extrude or no free place.
TEST_F(FormsRows, ExtrusionsGoToTheMainScene) {
    EXPECT_EQ(row("int formsUploadObjectExtrude()"), -1) << "no current form";
    EXPECT_EQ(row("int formsUploadObjectExtrudeAll()"), -1) << "no sets";
    row("int formCreateQuad()");
    formSelected = formOf(0, 0);
    // The offset separates the two rows: the single extrusion leaves it out and spans -4 to 4,
    // while the extrusion of all sets applies it and spans 6 to 14.
    formSelected->offset = {10, 0};
    ASSERT_NE(currentScene, &mainScene) << "a secondary scene is current";
    const int32_t n = row("int formsUploadObjectExtrude()");
    ASSERT_EQ(n, 0);
    EXPECT_EQ(mainScene.worldCount, 1);
    EXPECT_EQ(scene->worldCount, 0);
    const MeshObject* o = mainScene.worldObjects[0];
    EXPECT_EQ(o->vertexCount, 16);
    // The four sides take two triangles each and the two caps two each, 8 + 4 = 12. The walls and
    // caps have 8 vertices each.
    EXPECT_EQ(o->faceCount, 12);
    Vec3 lo, hi;
    meshGetBounds(o, lo, hi);
    // The form's y becomes z in the world, and the extrusion runs along y from -1 to 1.
    EXPECT_EQ(std::tie(lo.x, lo.y, lo.z, hi.x, hi.y, hi.z), std::tuple(-4.0f, -1.0f, -4.0f, 4.0f, 1.0f, 4.0f));
    EXPECT_EQ(std::tie(o->position.x, o->position.y, o->position.z), std::tuple(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(o->changed, 1);
    EXPECT_TRUE(closedSurface(o));
    EXPECT_NEAR(std::fabs(signedVolume(o)), 8.0 * 8.0 * 2.0, 1e-3);
    // The vertex pointers must lead into the mesh's own array and agree with the indices, since
    // code may use either.
    for (int32_t i = 0; i < o->faceCount; ++i) EXPECT_EQ(o->faces[i].p0, &o->vertices[o->faces[i].v0]);

    // Open extrudes like closed; 2 points: a wall of 4 faces and no cap.
    formSelected->formTag = 1;
    ASSERT_EQ(row("int formsUploadObjectExtrude()"), 1);
    EXPECT_EQ(mainScene.worldObjects[1]->faceCount, 12);
    // Two points are still joined as a loop, there and back, which makes 2 walls of 2 triangles. A
    // cap needs at least three points.
    formSelected->pointCount = 2;
    ASSERT_EQ(row("int formsUploadObjectExtrude()"), 2);
    EXPECT_EQ(mainScene.worldObjects[2]->faceCount, 4);
    formSelected->pointCount = 0;
    EXPECT_EQ(row("int formsUploadObjectExtrude()"), -1);
    formSelected->pointCount = 4;
    formSelected->formTag = 0;

    ASSERT_EQ(row("int formsUploadObjectExtrudeAll()"), 3);
    const MeshObject* all = mainScene.worldObjects[3];
    meshGetBounds(all, lo, hi);
    EXPECT_EQ(std::tie(lo.x, hi.x, lo.z, hi.z), std::tuple(6.0f, 14.0f, -4.0f, 4.0f));
    EXPECT_EQ(all->faceCount, 12);
    EXPECT_TRUE(closedSurface(all));

    // A full world table refuses.
    const int32_t kept = mainScene.worldCount;
    // The full table is simulated by the count alone. The real count has to return before
    // TearDown, which would otherwise drop places that hold no mesh.
    mainScene.worldCount = SCENE_OBJECTS;
    EXPECT_EQ(row("int formsUploadObjectExtrude()"), -1);
    mainScene.worldCount = kept;
}

// Sweeps the current form, the profile, along the previous form, the path. The circles are sized
// through DEF, the number of points, and RAYON, the radius, which have to be set before each is
// created.
TEST_F(FormsRows, SweepsAlongThePreviousForm) {
    row("int formsSetDEF(int value)", Args().i(0, 8));
    row("int formsSetRAYON(int value)", Args().i(0, 1));
    row("int formCreateCircle()");  // the profile
    row("int formsSetDEF(int value)", Args().i(0, 16));
    row("int formsSetRAYON(int value)", Args().i(0, 4));
    row("int formCreateCircle()");  // the path
    EXPECT_EQ(row("int formsUploadObjectRev()"), -1);
    // The path is selected first, so that selecting the profile next makes the path the previous
    // form.
    row("int formSelect(int nf,int cf)", Args().i(0, 1).i(1, 0));
    EXPECT_EQ(row("int formsUploadObjectRev()"), -1) << "no previous form";
    row("int formSelect(int nf,int cf)", Args().i(0, 0).i(1, 0));
    Form* path = formsEditor.previousForm;
    // The len at a path point scales the profile's ring there, so this one ring should double
    // while the others stay as they are.
    path->pointLens[3] = 2.0f;
    ASSERT_EQ(row("int formsUploadObjectRev()"), 0);
    const MeshObject* torus = mainScene.worldObjects[0];
    EXPECT_EQ(torus->vertexCount, 16 * 8);
    // A closed path of 16 points has 16 segments, each with 8 sides of two triangles, which makes
    // 256 faces and no caps.
    EXPECT_EQ(torus->faceCount, 2 * 16 * 8);
    // Ring 3 at twice the profile's radius about its path point.
    const Vec3 c{path->points[3].x, 0, path->points[3].y};
    for (int32_t j = 0; j < 8; ++j) {
        // Vertices are stored ring by ring, 8 to a ring, so ring 3 starts at 24 and ring 2 at 16.
        // Ring 2 keeps radius 1, which shows that the scale does not spread to its neighbour.
        const Vec3 p = torus->vertices[3 * 8 + j].position, q = torus->vertices[2 * 8 + j].position;
        const Vec3 c2{path->points[2].x, 0, path->points[2].y};
        EXPECT_NEAR(std::hypot(p.x - c.x, p.y - c.y, p.z - c.z), 2.0f, 1e-4) << j;
        EXPECT_NEAR(std::hypot(q.x - c2.x, q.y - c2.y, q.z - c2.z), 1.0f, 1e-4) << j;
    }

    path->formTag = 1;  // open: caps over the first and last rings
    ASSERT_EQ(row("int formsUploadObjectRev()"), 1);
    const MeshObject* tube = mainScene.worldObjects[1];
    // The caps have their own copies of the two end rings, 128 + 16 = 144 vertices.
    EXPECT_EQ(tube->vertexCount, 16 * 8 + 2 * 8);
    // An open path has 15 segments, 240 faces, and each cap of 8 points takes 6 triangles, 252 in
    // all.
    EXPECT_EQ(tube->faceCount, 2 * 15 * 8 + 2 * (8 - 2));

    path->pointCount = 1;
    EXPECT_EQ(row("int formsUploadObjectRev()"), -1) << "a path of one point";
    // The refused sweep leaves no half-built mesh in the table.
    EXPECT_EQ(mainScene.worldCount, 2);
}

}  // namespace
