// The forms editor's values, the sets and forms by index, and the forms file. Sets and forms are
// found through the clamping look-ups; an empty list or set, a point number outside 0 .. 4095 or a
// count outside 0 .. 4096 is refused (-1). The file is read whole and checked before anything
// changes, and written beside the old one, which it replaces only when every byte went out.

#include "builtins/modelling/forms_state.h"

#include "builtins/scene/scene_access.h"
#include "builtins/scene/textures/image_slots.h"
#include "host/builtin_text.h"
#include "host/script_host_log.h"
#include "modelling/forms/form_picking.h"
#include "modelling/forms/form_records.h"
#include "modelling/forms/form_shapes.h"
#include "player/data_folders.h"
#include "script/script_records.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <iterator>
#include <new>
#include <string>
#include <unistd.h>

// One state is shared by all the forms rows: the drawing reads its switches and picked vertex, and
// the editing rows read and write the rest.
FormsEditorState formsEditor;

namespace {

using Args = ScriptVariable*;

// Size of a form's fixed part in the file: tag, count, the extra offset, offset x, offset y and
// the extra offset again, at 4 bytes each.
constexpr int32_t FORM_RECORD_BYTES = 24;

bool formsStateValidPoint(int32_t n) { return n >= 0 && n < FORM_MAX_POINTS; }

// True when the form lives in the set.
bool setHolds(FormSet& set, const Form* form) {
    // Forms live inside their list nodes, so comparing addresses is enough to tell whether this
    // set owns the form.
    if (form == nullptr) return false;
    for (FormNode* node = set.forms.first; node != nullptr; node = node->next)
        if (&node->value == form) return true;
    return false;
}

// The editor forgets the forms of a set about to be freed.
void forgetFormsOf(FormSet& set) {
    // This has to run while the set still has its forms: after formSetClear there would be no
    // nodes to compare with, and the pointers would be left naming freed memory.
    if (setHolds(set, formSelected)) {
        formSelected = nullptr;
        formSelectedSetIndex = -1;
    }
    if (setHolds(set, formsEditor.previousForm)) formsEditor.previousForm = nullptr;
}

void freeSets(LinkedList<FormSet>& sets) {
    // Each set's own forms are released first; once the set nodes are gone, nothing would lead to
    // them any more.
    for (FormSetNode* node = sets.first; node != nullptr; node = node->next) formSetClear(&node->value);
    listFreeAllNodes(sets);
}

// The bytes go out in the machine's own order, and Reader copies them back the same way.
void putI32(std::vector<uint8_t>& out, int32_t v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + 4);
}
void putF32(std::vector<uint8_t>& out, float v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + 4);
}

struct Reader {
    const uint8_t* p;
    size_t left;
    // A request for more than is left fails without moving the position or writing to out.
    bool take(void* out, size_t n) {
        if (left < n) return false;
        std::memcpy(out, p, n);
        p += n;
        left -= n;
        return true;
    }
    bool i32(int32_t& v) { return take(&v, 4); }
    bool f32(float& v) { return take(&v, 4); }
};

// One form record into the form; false when short or its count lies outside 0 .. 4096.
bool readForm(Reader& r, Form& f) {
    int32_t tag = 0, n = 0;
    float reserved = 0.0f;
    if (!r.i32(tag) || !r.i32(n) || !r.f32(reserved)) return false;
    // One test covers the rest of the record: 12 bytes for the offsets, then 8 per point and 4 per
    // len, so 4 points need 12 + 48 = 60 bytes. The reads below cannot run short after it, which
    // is why their results are not looked at.
    if (n < 0 || n > FORM_MAX_POINTS || r.left < size_t(FORM_RECORD_BYTES - 12) + 12 * size_t(n)) return false;
    f.formTag = tag;
    f.pointCount = n;
    r.f32(f.offset.x);
    r.f32(f.offset.y);
    r.f32(f.offsetExtra);  // the second copy wins
    r.take(f.points, 8 * size_t(n));
    r.take(f.pointLens, 4 * size_t(n));
    return true;
}

// The sets of the file after the name into `staged`; false when a count is bad or bytes are missing.
bool readSets(Reader& r, LinkedList<FormSet>& staged) {
    int32_t sets = 0;
    // Every set takes at least the 4 bytes of its form count, so 40 bytes left allow at most 10
    // sets. A damaged count is refused here before it can cause a long run of allocations.
    if (!r.i32(sets) || sets < 0 || size_t(sets) > r.left / 4) return false;
    for (int32_t s = 0; s < sets; ++s) {
        int32_t forms = 0;
        // The same bound for forms, which take at least 24 bytes each even without points.
        if (!r.i32(forms) || forms < 0 || size_t(forms) > r.left / FORM_RECORD_BYTES) return false;
        FormSet* set = nullptr;
        try {
            set = &listAppend(staged, FormSet{})->value;
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (int32_t k = 0; k < forms; ++k) {
            Form* f = formSetAddEmpty(set);
            // What has been read so far stays in staged on failure, and the caller frees it.
            if (f == nullptr || !readForm(r, *f)) return false;
        }
    }
    return true;
}

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    // write may take only part of the bytes, so the loop goes on from where it stopped. An
    // interrupted call is repeated, and a result of 0 counts as a failure so that the loop cannot
    // run forever.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// The file written beside the old one and renamed over it; false (the old one kept) on any failure.
bool writeFormsFile(const char* path, const std::vector<uint8_t>& bytes) {
    // The temporary name is the target's path with a suffix, which keeps it in the same folder, as
    // rename cannot move a file between file systems. mkstemp fills in the X characters.
    std::string temp = std::string(path) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    const bool written = writeAll(fd, bytes);
    // The file is closed even after a failed write, and an error on closing counts as a failure,
    // since a delayed write error may only show up there.
    const bool closed = ::close(fd) == 0;
    if (written && closed) {
        // mkstemp creates the file readable by its owner only. The umask can only be read by
        // setting it, so it is set to 0 and put straight back; a mask of 022 then gives the file
        // mode 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(temp.c_str(), 0666 & ~mask);
        // The rename swaps the new file in as one step, so a reader finds either the old content
        // or the new. If it fails, the temporary file is removed below.
        if (std::rename(temp.c_str(), path) == 0) return true;
    }
    ::unlink(temp.c_str());
    return false;
}

void logFormsFile(const char* what, const char* path) {
    char line[1200];
    std::snprintf(line, sizeof line, "forms: the file \"%s\" %s", path, what);
    scriptHostLog(line);
}

Form* argForm(Args a) { return formAt(a[0].intValue, a[1].intValue); }

int32_t YUB_MSABI getDef(Args, int32_t*, const char*) { return formsEditor.def; }
int32_t YUB_MSABI getMisc(Args, int32_t*, const char*) { return formsEditor.misc; }
// The fraction is cut off, though formsSetRAYON stores whole numbers only.
int32_t YUB_MSABI getRayon(Args, int32_t*, const char*) { return int32_t(formsEditor.rayon); }
int32_t YUB_MSABI setDef(Args a, int32_t*, const char*) {
    formsEditor.def = a[0].intValue;
    return 0;
}
int32_t YUB_MSABI setMisc(Args a, int32_t*, const char*) {
    formsEditor.misc = a[0].intValue;
    return 0;
}
int32_t YUB_MSABI setRayon(Args a, int32_t*, const char*) {
    formsEditor.rayon = float(a[0].intValue);
    return 0;
}

int32_t YUB_MSABI setView(Args a, int32_t*, const char*) {
    formView.panX = a[0].floatValue;
    formView.panY = a[1].floatValue;
    formView.zoom = a[2].floatValue;
    return 0;
}

int32_t YUB_MSABI setImageFile(Args a, int32_t*, const char*) {
    const char* text = scriptTextOf(a[0]);
    if (text == nullptr) return -1;
    // A name too long for the field is cut to fit and still ends with a zero.
    std::snprintf(formsEditor.formImageFile, sizeof formsEditor.formImageFile, "%s", text);
    return 0;
}

int32_t YUB_MSABI getImageFile(Args a, int32_t*, const char*) {
    runtimeWriteText(&a[0], formsEditor.formImageFile);
    return 0;
}

int32_t YUB_MSABI reset(Args, int32_t*, const char*) {
    formsResetEditor();
    return 0;
}

// The row answers 0 even when writing fails; the log line is the only sign of it.
int32_t YUB_MSABI backup(Args, int32_t*, const char*) {
    char path[FOLDER_TEXT_SIZE + 16];
    formsFilePath(path, sizeof path);
    if (!writeFormsFile(path, formsFileBytes())) logFormsFile("could not be written; the old one stays", path);
    return 0;
}

int32_t YUB_MSABI restore(Args, int32_t*, const char*) {
    char path[FOLDER_TEXT_SIZE + 16];
    formsFilePath(path, sizeof path);
    std::FILE* file = std::fopen(path, "rb");
    // No file is an ordinary case: the row answers 0 without a log line and the sets stay as they
    // are.
    if (file == nullptr) return 0;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    // The error flag has to be read before fclose, after which the stream may not be used. A read
    // error stops the loop just as the end of the file does.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || !formsFileRead(bytes.data(), bytes.size())) logFormsFile("is short or bad; nothing read", path);
    return 0;
}

int32_t YUB_MSABI newForms(Args, int32_t*, const char*) {
    // The count before the add is returned as the index of the new set.
    const int32_t before = formSets.count;
    return formsAddSet() != nullptr ? before : -1;
}

int32_t YUB_MSABI newFormFromIndex(Args a, int32_t*, const char*) {
    FormSet* set = formsGetSet(a[0].intValue);
    if (set == nullptr) return -1;
    const int32_t before = set->forms.count;
    Form* f = formSetAddEmpty(set);
    if (f == nullptr) return -1;
    // The new form gets lens of 1 but is not made current; a script selects it with formSelect.
    formSetLensOne(*f);
    return before;
}

int32_t YUB_MSABI setCount(Args, int32_t*, const char*) { return formSets.count; }

int32_t YUB_MSABI formCount(Args a, int32_t*, const char*) {
    FormSet* set = formsGetSet(a[0].intValue);
    return set != nullptr ? set->forms.count : -1;
}

int32_t YUB_MSABI deleteSet(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    if (formSets.first == nullptr) return -1;
    // An index past the end deletes nothing and answers 0, and is not pulled back to the last set.
    // A negative one skips the loop below and takes the first set.
    if (n >= formSets.count) return 0;
    FormSetNode* node = formSets.first;
    for (int32_t i = 0; i < n; ++i) node = node->next;
    forgetFormsOf(node->value);
    formSetClear(&node->value);
    (node->prev != nullptr ? node->prev->next : formSets.first) = node->next;
    (node->next != nullptr ? node->next->prev : formSets.last) = node->prev;
    --formSets.count;
    // The list remembers the last node looked up and its index. That node may be the one being
    // deleted, and later sets move down by one, so the memory is dropped.
    formSets.cursorIndex = -1;
    formSets.cursorNode = nullptr;
    // Freed last, because the relinking above still reads the node's neighbours.
    delete node;
    return 0;
}

int32_t YUB_MSABI deletePoint(Args a, int32_t*, const char*) {
    Form* f = argForm(a);
    if (f == nullptr || !formsStateValidPoint(a[2].intValue)) return -1;
    formDeletePoint(*f, a[2].intValue);
    return 0;
}

int32_t YUB_MSABI formsStateGetPoint(Args a, int32_t*, const char*) {
    const Form* f = argForm(a);
    const int32_t n = a[2].intValue;
    if (f == nullptr || !formsStateValidPoint(n)) return -1;
    return setArgVec3(a[3], {f->points[n].x, f->points[n].y, 0.0f}) ? 0 : -1;
}

int32_t YUB_MSABI formsStateSetPoint(Args a, int32_t*, const char*) {
    Form* f = argForm(a);
    const int32_t n = a[2].intValue;
    Vec3 v;
    if (f == nullptr || !formsStateValidPoint(n) || !argVec3(a[3], v)) return -1;
    // Only x and y are kept; the vector's z is dropped.
    f->points[n] = {v.x, v.y};
    return 0;
}

int32_t YUB_MSABI setPointCount(Args a, int32_t*, const char*) {
    Form* f = argForm(a);
    const int32_t nb = a[2].intValue;
    if (f == nullptr || nb < 0 || nb > FORM_MAX_POINTS) return -1;
    // Only the count changes. Raising it brings in whatever the added slots hold, so a script sets
    // those points itself.
    f->pointCount = nb;
    return 0;
}

int32_t YUB_MSABI setTag(Args a, int32_t*, const char*) {
    Form* f = argForm(a);
    if (f == nullptr) return -1;
    f->formTag = a[2].intValue;
    return 0;
}

const BuiltinIntRow formsStateIntRows[] = {
    {"int formsGetDEF()", getDef},
    {"int formsGetMISC()", getMisc},
    {"int formsGetRAYON()", getRayon},
    {"int formsSetDEF(int value)", setDef},
    {"int formsSetMISC(int value)", setMisc},
    {"int formsSetRAYON(int value)", setRayon},
    {"int formsSetView(float dx,float dy,float zoom)", setView},
    {"int setFormImageFile(char * filename)", setImageFile},
    {"int getFormImageFile(char * filename)", getImageFile},
    {"int formsReset()", reset},
    {"int formsBackup()", backup},
    {"int formsRestore()", restore},
    {"int formNewForms()", newForms},
    {"int formNewFormFromIndex(int clf)", newFormFromIndex},
    {"int formGetNBForms()", setCount},
    {"int formGetFormNumber(int nf,int cf)", formCount},
    {"int formDelete(int n)", deleteSet},
    {"int formDelPointFromIndex(int clf,int cf,int n)", deletePoint},
    {"int formGetPointFromIndex(int clf,int cf,int n,vector v)", formsStateGetPoint},
    {"int formSetPointFromIndex(int clf,int cf,int n,vector v)", formsStateSetPoint},
    {"int formSetNumberOfPointsFromIndex(int clf,int cf,int nb)", setPointCount},
    {"int formSetTagFormFromIndex(int clf,int cf,int tag)", setTag},
};

}  // namespace

// Frees every set and puts the view, the picking state and the shape values back to their starting
// values. The image file name and the drawing switches are kept.
void formsResetEditor() {
    freeSets(formSets);
    FormsEditorState& e = formsEditor;
    // Both form pointers named entries of the lists just freed, so they are cleared before any
    // other row can follow them.
    formSelected = nullptr;
    e.previousForm = nullptr;  // every form it could name is gone
    e.dragging = 0;
    e.pickedVertex = 0;
    e.shaperMode = 0;
    formView = FormView();
    e.shaperVertex = -1;
    formSelectedSetIndex = -1;
    e.def = 16;
    e.misc = 4;
    e.rayon = 4.0f;
    // Both curves are zeroed. They belong to the sweep, which asks for a scale and a height at
    // each path point.
    std::memset(formRevolutionCurves.scale, 0, sizeof formRevolutionCurves.scale);
    std::memset(formRevolutionCurves.height, 0, sizeof formRevolutionCurves.height);
}

Form* formAt(int32_t set, int32_t form) { return formSetGetForm(formsGetSet(set), form); }

void formSetLensOne(Form& form) {
    // The whole array is filled, not just the points in use, so points added later start with a
    // len of 1 too.
    for (float& len : form.pointLens) len = 1.0f;
}

// The layout is the image name in a field of fixed size, the number of sets, then for each set its
// number of forms and the form records. A record is 24 bytes plus 12 per point, so 3 points take
// 60. readForm and readSets follow the same order, and a change here needs one there.
std::vector<uint8_t> formsFileBytes() {
    std::vector<uint8_t> out(FORMS_IMAGE_FILE_SIZE + 4);
    std::memcpy(out.data(), formsEditor.formImageFile, FORMS_IMAGE_FILE_SIZE);
    out.resize(FORMS_IMAGE_FILE_SIZE);
    putI32(out, formSets.count);
    for (FormSetNode* set = formSets.first; set != nullptr; set = set->next) {
        putI32(out, set->value.forms.count);
        for (FormNode* node = set->value.forms.first; node != nullptr; node = node->next) {
            const Form& f = node->value;
            // The count written and the two arrays after it use the same n, so the record's length
            // always agrees with its own count.
            const int32_t n = formUsedPoints(f);
            putI32(out, f.formTag);
            putI32(out, n);
            putF32(out, f.offsetExtra);
            putF32(out, f.offset.x);
            putF32(out, f.offset.y);
            putF32(out, f.offsetExtra);
            const auto* points = reinterpret_cast<const uint8_t*>(f.points);
            out.insert(out.end(), points, points + 8 * size_t(n));
            const auto* lens = reinterpret_cast<const uint8_t*>(f.pointLens);
            out.insert(out.end(), lens, lens + 4 * size_t(n));
        }
    }
    return out;
}

bool formsFileRead(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr || size < size_t(FORMS_IMAGE_FILE_SIZE)) return false;
    Reader r{bytes + FORMS_IMAGE_FILE_SIZE, size - FORMS_IMAGE_FILE_SIZE};
    LinkedList<FormSet> staged;
    // Everything is read into a separate list first, so a bad file leaves the existing sets and
    // the image name as they were.
    if (!readSets(r, staged)) {
        freeSets(staged);
        return false;
    }
    std::memcpy(formsEditor.formImageFile, bytes, FORMS_IMAGE_FILE_SIZE);
    // The name in the file may lack its final zero, so one is put at the end of the field.
    formsEditor.formImageFile[FORMS_IMAGE_FILE_SIZE - 1] = '\0';
    if (staged.first != nullptr) {
        // The sets read are linked in behind the existing ones and replace none: with 2 sets
        // present and 3 read, the new ones get the indices 2 to 4. The nodes are moved, not
        // copied, and belong to formSets from here on.
        staged.first->prev = formSets.last;
        (formSets.last != nullptr ? formSets.last->next : formSets.first) = staged.first;
        formSets.last = staged.last;
        formSets.count += staged.count;
        formSets.cursorIndex = -1;
        formSets.cursorNode = nullptr;
    }
    return true;
}

// Backup and restore both take their path from here, so they work on the same file in the project
// folder.
void formsFilePath(char* out, size_t size) { std::snprintf(out, size, "%s/forms.dat", dataFolders.projectFolder); }

BuiltinRowList formsStateRows() { return {formsStateIntRows, int32_t(std::size(formsStateIntRows)), nullptr, 0}; }
