// builtin_docs OUT.md AREAS.txt SRC_FOLDER ENTRIES_FOLDER [--missing] [--complete] (--help: the usage)
// Writes the reference of every built-in function and constant from the built-in table: each
// function under the area of the source file that registers its handler (areas.txt names them),
// with its declaration, what the entries of ENTRIES_FOLDER say of it and the constants it takes, the
// language's own functions, the constants by group with their values, and an alphabetical index.
// The build runs it; a test compares its output with docs/builtins.md, another lists the rows that
// have no entry yet.

#include "host/builtin_table.h"
#include "tool_args.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const USAGE =
    "usage: builtin_docs OUT.md AREAS.txt SRC_FOLDER ENTRIES_FOLDER [--missing] [--complete]\n"
    "Writes the reference of the built-in functions and constants as Markdown: the functions by the\n"
    "areas of AREAS.txt, each under the file of SRC_FOLDER that registers it and with the entry that\n"
    "the .txt files of ENTRIES_FOLDER give its declaration, the constants by group, and an index.\n"
    "Prints how many rows have an entry; --missing also lists the declarations without one.\n"
    "Status 1 when AREAS.txt or an entry is refused (with its file and line: an entry for no row, an\n"
    "argument the declaration does not have, an entry given twice), a row finds no area, or with\n"
    "--complete a row has no entry; 2 for a wrong command line.\n";

// What an entry file says of one or more declarations (consecutive "@ DECLARATION" lines).
struct Entry {
    std::string meaning;                                      // one line
    std::vector<std::pair<std::string, std::string>> args;   // "NAME: text" lines, in order
    std::string answers;                                      // "= text"
    std::vector<std::string> example;                         // the lines of a ```script block
    // Kept so that a refusal made after the file is closed can still name the line.
    std::string where;                                        // FILE:LINE of its first declaration
};

// An entry file: "area TITLE", the area's introduction (the lines up to the first entry), then the
// entries. A line that starts with "# " is a comment.
struct EntryFile {
    // "language" is a special title: its entries go to Entries::language and are not checked
    // against the built-in table.
    std::string area;
    std::string introduction;
    std::vector<std::string> declarations;  // in file order, each with its entry below
};

// What all entry files say together. The key of byDeclaration is the declaration exactly as the
// table row spells it, spaces included, because main looks rows up by their text.
struct Entries {
    std::vector<EntryFile> files;
    std::map<std::string, Entry> byDeclaration;
    std::string languageIntroduction;                          // the file whose area is "language"
    std::vector<std::pair<std::string, Entry>> language;       // the language's own functions
};

// A run of constant rows, first and last both included, counted from 0 in the order of the
// built-in table. Inserting a row in the table shifts the numbers of those after it.
struct ConstantGroup {
    int first = 0, last = 0;
    std::string title;
    std::vector<std::string> takenBy;  // names of the built-ins that read these constants
};

// The order of the areas, and of the files in each, is the order of the sections in the output.
struct Area {
    std::string title;
    std::vector<std::string> files;  // paths under the source folder, without ".cpp"
};

struct Areas {
    std::vector<Area> areas;
    std::vector<ConstantGroup> constants;
    std::map<std::string, std::string> titles;  // file -> the title of its section, where given
};

// Without the early return an all-blank string would give npos as the start of substr, which
// throws. Line feeds are not stripped; getline has removed them already.
std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// The parameter names of a declaration: "int f(vector v,float t)" gives v and t.
std::vector<std::string> parameterNames(const std::string& declaration) {
    std::vector<std::string> out;
    // The last ')' closes the list. An empty list such as "f()" passes the check and gives no
    // names, since getline finds nothing to read.
    const size_t open = declaration.find('('), close = declaration.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close <= open) return out;
    std::istringstream list(declaration.substr(open + 1, close - open - 1));
    for (std::string p; std::getline(list, p, ',');) {
        p = trim(p);
        // The name is what follows the last blank or star, so "char *_var" gives "_var"; a
        // parameter of one word, such as "...", is its own name.
        const size_t start = p.find_last_of(" \t*");
        out.push_back(start == std::string::npos ? p : p.substr(start + 1));
    }
    return out;
}

// Reads one file line by line as a small state machine: inExample copies script lines, an empty
// pending means the introduction is still running, and describing says that text has followed the
// "@ " lines. Returns false with error set at the first refused line; entries finished before it
// stay in out.
bool readEntryFile(const std::filesystem::path& path, Entries* out, std::string* error) {
    std::ifstream in(path);
    EntryFile file;
    std::vector<std::string> pending;  // declarations that the text below describes
    Entry entry;
    bool inExample = false, describing = false;
    std::string line;
    int number = 0;
    const std::string name = path.filename().string();
    // Stores the entry collected so far under each pending declaration and starts an empty one. It
    // has to run before the next entry begins and once more at the end of the file. For a table
    // function, emplace refuses a declaration that this file or an earlier one has described.
    auto finish = [&]() -> bool {
        for (const std::string& d : pending) {
            if (file.area == "language") {
                out->language.push_back({d, entry});
                continue;
            }
            if (!out->byDeclaration.emplace(d, entry).second) {
                *error = entry.where + ": \"" + d + "\" has an entry already";
                return false;
            }
            file.declarations.push_back(d);
        }
        pending.clear();
        entry = Entry();
        describing = false;
        return true;
    };
    while (std::getline(in, line)) {
        ++number;
        // Files with CR LF line ends would otherwise fail the exact comparisons with the closing
        // fence and "#".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = name + ":" + std::to_string(number);
        // Examples come before every other test, so lines in them that start with "#", "@ " or "=
        // " are kept as script. The closing fence must be the whole line; an indented one stays in
        // the example.
        if (inExample) {
            if (line == "```") inExample = false;
            else entry.example.push_back(line);
            continue;
        }
        if (line.rfind("# ", 0) == 0 || line == "#") continue;
        // Just the first area line counts as a title; later ones fall through and are read as
        // ordinary text.
        if (line.rfind("area ", 0) == 0 && file.area.empty()) {
            file.area = trim(line.substr(5));
            continue;
        }
        if (file.area.empty()) {
            *error = where + ": an entry file starts with \"area TITLE\"";
            return false;
        }
        if (line.rfind("@ ", 0) == 0) {
            // Text since the last "@ " line means that this one opens a new entry. Without text
            // the declarations pile up: "@ A", "@ B" and then a meaning give A and B the same
            // entry.
            if (describing && !finish()) return false;
            if (pending.empty()) entry.where = where;
            pending.push_back(trim(line.substr(2)));
            continue;
        }
        if (pending.empty()) {
            // The area's introduction: its lines joined, a blank line between paragraphs.
            if (trim(line).empty()) {
                // The check for a trailing newline makes several blank lines one paragraph break,
                // and blank lines before the first text add nothing.
                if (!file.introduction.empty() && file.introduction.back() != '\n') file.introduction += "\n\n";
            } else {
                // No joining space goes at the start of a paragraph, where the text so far ends in
                // a newline.
                if (!file.introduction.empty() && file.introduction.back() != '\n') file.introduction += ' ';
                file.introduction += trim(line);
            }
            continue;
        }
        const std::string text = trim(line);
        if (text.empty()) continue;
        // Set by any text, including an example fence or an answer, so the next "@ " line closes
        // this entry.
        describing = true;
        if (text == "```script") {
            inExample = true;
        } else if (text.rfind("= ", 0) == 0) {
            entry.answers = text.substr(2);
        } else if (entry.meaning.empty()) {
            // The first plain line is the meaning, even when it looks like "NAME: text"; arguments
            // are recognised from the second one on.
            entry.meaning = text;
        } else if (const size_t colon = text.find(": "); colon != std::string::npos && text.find(' ') > colon) {
            // "NAME: text" names an argument. Before the first one, a word that names none goes on
            // the meaning's line (a sentence broken after "first:"); after it, it is a slip.
            const std::string arg = text.substr(0, colon);
            // The name must be a parameter of every declaration that shares the entry. With "f(int
            // a)" and "g(int b)" pending, "a: text" names no argument. Language functions have no
            // table row to follow, so any word is accepted for them.
            bool named = true;
            for (const std::string& d : pending) {
                const std::vector<std::string> names = parameterNames(d);
                named = named && (file.area == "language" || std::find(names.begin(), names.end(), arg) != names.end());
            }
            if (named) {
                // The 2 steps over the colon and its space: "v: the point" gives the name "v" and
                // the text "the point".
                entry.args.push_back({arg, text.substr(colon + 2)});
            } else if (entry.args.empty()) {
                entry.meaning += " " + text;
            } else {
                *error = where + ": \"" + pending.front() + "\" has no argument \"" + arg + "\"";
                return false;
            }
        } else {
            // A line that names no argument goes on the meaning, also when argument lines stand
            // before it; an argument's text therefore has to fit on its own line.
            entry.meaning += " " + text;
        }
    }
    // Without this, a forgotten fence would swallow the entries after it as script lines without a
    // word.
    if (inExample) {
        *error = name + ": an example is not closed with ```";
        return false;
    }
    // No "@ " line follows the last entry, so it is stored here.
    if (!pending.empty() && !finish()) return false;
    while (!file.introduction.empty() && file.introduction.back() == '\n') file.introduction.pop_back();
    // The language file is left out of files, so main does not look for an area called "language"
    // in the areas file.
    if (file.area == "language") out->languageIntroduction = file.introduction;
    else out->files.push_back(file);
    return true;
}

bool readEntries(const char* folder, Entries* out, std::string* error) {
    std::vector<std::filesystem::path> paths;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".txt") paths.push_back(e.path());
    // The order of directory_iterator is unspecified. Sorting fixes the order of language
    // functions and introductions in the output, and which of two duplicate entries is reported.
    std::sort(paths.begin(), paths.end());
    for (const auto& p : paths)
        if (!readEntryFile(p, out, error)) return false;
    return true;
}

// Reads the areas file, where the first word of a line decides its kind: title, area, constants,
// or else a list of source files for the latest area. Keeps the order of the lines and returns
// false with error set at the first bad one.
bool readAreas(const char* path, Areas* out, std::string* error) {
    std::ifstream in(path);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A "#" starts a comment anywhere in the line, so no title can contain one.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        line = trim(line);
        if (line.empty()) continue;
        const std::string where = std::string(path) + ":" + std::to_string(number) + ": ";
        if (line.rfind("title ", 0) == 0) {
            // The file is the first word after "title " and the rest of the line is its title,
            // blanks included. A second title for the same file replaces the first.
            std::istringstream words(line.substr(6));
            std::string file, title;
            words >> file;
            std::getline(words, title);
            out->titles[file] = trim(title);
        } else if (line.rfind("area ", 0) == 0) {
            out->areas.push_back({trim(line.substr(5)), {}});
        } else if (line.rfind("constants ", 0) == 0) {
            ConstantGroup g;
            const size_t bar = line.find('|');
            // The head is the text between "constants " (10 characters) and the bar. From
            // "constants 3-7 Some title | f g" the stream reads 3, "-" and 7, the title is the
            // rest of the head, and f and g are the names.
            std::istringstream head(line.substr(10, bar == std::string::npos ? std::string::npos : bar - 10));
            char dash = 0;
            // A missing bar is tested first, so the stream is read only from a proper head. FIRST
            // may equal LAST for a group of one row.
            if (bar == std::string::npos || !(head >> g.first >> dash >> g.last) || dash != '-' || g.first > g.last) {
                *error = where + "a constants line is \"constants FIRST-LAST TITLE | NAME...\"";
                return false;
            }
            std::getline(head, g.title);
            g.title = trim(g.title);
            std::istringstream names(line.substr(bar + 1));
            for (std::string n; names >> n;) g.takenBy.push_back(n);
            out->constants.push_back(g);
        } else {
            if (out->areas.empty()) {
                *error = where + "a file stands before the first area line";
                return false;
            }
            std::istringstream files(line);
            // One line may name several files; they are separated by blanks, so a path cannot hold
            // one.
            for (std::string f; files >> f;) out->areas.back().files.push_back(f);
        }
    }
    if (out->areas.empty()) {
        *error = std::string(path) + ": no area";
        return false;
    }
    return true;
}

// The string literals of a C++ source, adjacent literals joined as the compiler joins them.
std::vector<std::string> literals(const std::string& text) {
    // A scan of one character at a time with two states: open is inside a literal, joinable is
    // after a closed one that may still continue. A literal is pushed only when something other
    // than white space follows it, or at the end of the text, so "int f(" "int a)" comes out as
    // the single text "int f(int a)".
    std::vector<std::string> out;
    std::string current;
    bool open = false, joinable = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (open) {
            if (c == '\\' && i + 1 < text.size()) {
                // An escape loses its backslash and keeps the character after it, so an escaped
                // quote does not end the literal. It is not translated: \n leaves an "n".
                current += text[++i];
            } else if (c == '"') {
                open = false;
                joinable = true;
            } else {
                current += c;
            }
            continue;
        }
        if (c == '"') {
            // After other code the next literal starts afresh; while joinable is set it is added
            // to the previous one.
            if (!joinable) current.clear();
            open = true;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            // The comment is skipped to its end so that a quote inside it opens no literal.
            if (joinable) out.push_back(current);
            joinable = false;
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            if (joinable) out.push_back(current);
            joinable = false;
            // Jumps to the closing quote of the character, 2 further for 'a' and 3 for an escape
            // such as '\n', so that '"' does not open a string.
            if (c == '\'' && i + 2 < text.size()) i += text[i + 1] == '\\' ? 3 : 2;  // a character literal
        }
    }
    if (joinable) out.push_back(current);
    return out;
}

std::string functionName(const std::string& declaration) {
    // Takes the last word before the parenthesis: "float f(float a)" gives "f". Without a
    // parenthesis the whole text is searched.
    const size_t open = declaration.find('(');
    const std::string head = declaration.substr(0, open);
    const size_t start = head.find_last_of(" \t*=");
    return start == std::string::npos ? head : head.substr(start + 1);
}

// Makes the link target of a heading: letters in lower case, blanks and hyphens as "-",
// punctuation dropped, as Markdown viewers commonly do. "Other platforms and editors" becomes
// "other-platforms-and-editors". Links and headings must start from the same title or the link
// leads nowhere.
std::string anchor(const std::string& title) {
    std::string out;
    for (const char c : title) {
        if (std::isalnum(static_cast<unsigned char>(c))) out += char(std::tolower(static_cast<unsigned char>(c)));
        else if (c == ' ' || c == '-') out += '-';
    }
    return out;
}

// "builtins/scene/light_builtins" -> "Light"; "builtins/scene/view_builtins" -> "View (scene)" when
// another file of the area would give the same title.
std::string stemTitle(const std::string& file) {
    // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so the whole name is used.
    // Both "_builtins" and "builtins_" are 9 characters long, hence the erased lengths.
    std::string stem = file.substr(file.find_last_of('/') + 1);
    if (const size_t b = stem.find("_builtins"); b != std::string::npos) stem.erase(b, 9);
    if (stem.rfind("builtins_", 0) == 0) stem.erase(0, 9);
    std::replace(stem.begin(), stem.end(), '_', ' ');
    if (!stem.empty()) stem[0] = char(std::toupper(static_cast<unsigned char>(stem[0])));
    return stem;
}

std::string fileTitle(const Areas& areas, const Area& area, const std::string& file) {
    // A title from the areas file wins and is used as it stands, without the test for equal titles
    // below.
    if (auto t = areas.titles.find(file); t != areas.titles.end()) return t->second;
    const std::string title = stemTitle(file);
    for (const std::string& other : area.files)
        if (other != file && stemTitle(other) == title) {
            // The last folder tells equal stems apart: for "builtins/scene/view_builtins" the
            // folder is "builtins/scene" and the suffix "(scene)". Each of the two files gets its
            // own suffix, since the test works both ways.
            const std::string folder = file.substr(0, file.find_last_of('/'));
            return title + " (" + folder.substr(folder.find_last_of('/') + 1) + ")";
        }
    return title;
}

// Reads the variable behind the row in this tool's own process, so the reference shows the value
// it has here. A row without a variable shows 0.
std::string valueText(const BuiltinRow& row) {
    char text[64];
    if (row.kind == BUILTIN_FLOAT)
        std::snprintf(text, sizeof text, "%g", double(row.floatVar ? *row.floatVar : 0.0f));
    else
        std::snprintf(text, sizeof text, "%d", row.intVar ? *row.intVar : 0);
    return text;
}

// One function row on its way to a section. row is its index in the table, area an index into
// Areas::areas (-1 until assigned), and file stays empty until a source with its declaration is
// found.
struct Function {
    int row;
    std::string declaration, name;
    int area = -1;
    std::string file;
};

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("builtin_docs", USAGE, {{"--missing", 0}, {"--complete", 0}});
    // The files are numbered from 0 in the order of the usage: OUT.md, AREAS.txt, SRC_FOLDER,
    // ENTRIES_FOLDER.
    if (!args.read(argc, argv, 4, 4)) return args.status();
    Areas areas;
    std::string error;
    // readAreas cannot tell an unreadable file from an empty one and would report "no area" for
    // both.
    if (!toolReadableFile(args, args.file(1))) return TOOL_REFUSED;
    if (!readAreas(args.file(1), &areas, &error)) return args.refuse(error);
    Entries entries;
    // directory_iterator throws on a path that is no folder, so this is tested first.
    if (!std::filesystem::is_directory(args.file(3))) return args.refuse(std::string(args.file(3)) + " is not a folder");
    if (!readEntries(args.file(3), &entries, &error)) return args.refuse(error);
    for (const EntryFile& file : entries.files) {
        // This area is appended to the list further down, after this check, so its title has to be
        // accepted by name. The two spellings must stay equal, or its introduction is not found.
        bool known = file.area == "Other platforms and editors";
        for (const Area& a : areas.areas) known = known || a.title == file.area;
        if (!known) return args.refuse("an entry file names the area \"" + file.area + "\", which areas.txt has not");
    }

    const BuiltinRow* table = builtinTableRows();
    std::vector<const BuiltinRow*> constants;
    // The index in this list is the row number that the groups of the areas file use, so no row
    // may be skipped here.
    for (const BuiltinRow* r = table; r->kind != BUILTIN_END; ++r) constants.push_back(r);
    std::vector<Function> functions;
    std::map<std::string, std::vector<size_t>> byText;
    for (int i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
        const BuiltinRow* r = builtinFunctionRow(i);
        functions.push_back({i, r->text, functionName(r->text), -1, ""});
        // A list, because several rows may have the same declaration; a source that holds the text
        // then counts for all of them.
        byText[r->text].push_back(functions.size() - 1);
    }

    // Every entry names a row: text kept beside the table follows the table.
    for (const auto& [declaration, entry] : entries.byDeclaration)
        if (byText.count(declaration) == 0)
            return args.refuse(entry.where + ": \"" + declaration + "\" is no row of the built-in table");
    // Counts rows and not entries: one entry whose declaration stands in two rows adds 2.
    int described = 0;
    std::string missing;
    for (const Function& f : functions) {
        if (entries.byDeclaration.count(f.declaration)) ++described;
        else missing += "  " + f.declaration + "\n";
    }
    std::printf("builtin_docs: %d of %zu rows have an entry\n", described, functions.size());
    if (args.has("--missing")) std::fputs(missing.c_str(), stdout);
    // Refused before the output is opened, so an existing reference stays as it was.
    if (args.has("--complete") && described < int(functions.size()))
        return args.refuse(std::to_string(functions.size() - size_t(described)) + " rows have no entry");

    // Which file registers each row: the file whose literals hold the row's declaration.
    std::map<std::string, int> areaOfFile;
    // A file listed under two areas belongs to the later one, since the assignment overwrites.
    for (size_t a = 0; a < areas.areas.size(); ++a)
        for (const std::string& f : areas.areas[a].files) areaOfFile[f] = int(a);
    const std::filesystem::path root(args.file(2));
    std::vector<std::filesystem::path> sources;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".cpp") sources.push_back(entry.path());
    // When two files hold the same declaration the first in this order gets the row, so the result
    // must not depend on the order in which the folders are read.
    std::sort(sources.begin(), sources.end());
    for (const std::filesystem::path& p : sources) {
        // The path without extension and with forward slashes on every platform, as the areas file
        // writes it; otherwise the lookup below would miss.
        std::string file = std::filesystem::relative(p, root).replace_extension().generic_string();
        // Sources that the areas file does not list are passed over, so a stored file name has a
        // key in areaOfFile.
        if (areaOfFile.count(file) == 0) continue;
        std::ifstream in(p);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The literal must equal the whole row text; a declaration inside a longer literal does
        // not count.
        for (const std::string& lit : literals(text))
            if (auto found = byText.find(lit); found != byText.end())
                for (const size_t k : found->second)
                    if (functions[k].file.empty()) functions[k].file = file;
    }
    // Rows of the do-nothing handler of other platforms stand apart; a row that no file names takes
    // the file of the row before it.
    const int otherArea = int(areas.areas.size());
    // Appended last, so its index is the old size and the indices in areaOfFile stay right.
    areas.areas.push_back({"Other platforms and editors", {}});
    std::string previous;
    for (Function& f : functions) {
        // Tested before the file, so these rows need none, and they leave previous alone: the next
        // ordinary row can still take the file of the one before them.
        if (builtinFunctionRow(f.row)->intHandler == returnZeroStub) {
            f.area = otherArea;
            continue;
        }
        if (f.file.empty()) f.file = previous;
        // Reached when no ordinary row with a file comes before this one, so there is nothing to
        // inherit.
        if (f.file.empty()) return args.refuse("row " + std::to_string(f.row) + " \"" + f.declaration + "\" finds no file");
        f.area = areaOfFile[f.file];
        previous = f.file;
    }

    // The constants each built-in takes.
    std::map<std::string, std::vector<size_t>> groupsTakenBy;
    std::set<std::string> names;
    for (const Function& f : functions) names.insert(f.name);
    for (size_t g = 0; g < areas.constants.size(); ++g)
        for (const std::string& n : areas.constants[g].takenBy) {
            // A name in a constants line must be a real function, so renaming a built-in without
            // changing the areas file stops here.
            if (names.count(n) == 0) return args.refuse(std::string(args.file(1)) + ": no built-in \"" + n + "\"");
            groupsTakenBy[n].push_back(g);
        }
    // Groups may overlap; the check below asks only that each row after the first is in at least
    // one.
    std::vector<bool> grouped(constants.size(), false);
    for (const ConstantGroup& g : areas.constants)
        for (int r = g.first; r <= g.last && r < int(constants.size()); ++r) grouped[size_t(r)] = true;
    // Row 0 needs no group, and the counts printed below leave it out with size() - 1.
    for (size_t r = 1; r < constants.size(); ++r)
        if (!grouped[r]) return args.refuse("constant row " + std::to_string(r) + " is in no group of " + args.file(1));

    // The whole text is collected in memory, and the output file is opened after the last check.
    std::ostringstream md;
    md << "# Built-in functions and constants\n\n"
          "Generated by tools/builtin_docs from the built-in table (src/host/builtin_table_rows.cpp): do not\n"
          "edit. The build writes a fresh copy and the test `builtin_docs_current` fails when this file\n"
          "differs from it. "
       << functions.size() << " functions and " << constants.size() - 1
       << " named constants.\n`scriptrun --list-builtins PATTERN` prints the declarations whose names hold PATTERN.\n\n"
          "Each function is shown by its declaration. The word before the name says whether it answers an\n"
          "int or a float; `vector`, `matrix` and `pixel` parameters take variables of those types and may\n"
          "be written into; `char *` parameters take texts. A text parameter whose name begins with an\n"
          "underscore (`_var`, `_name`, `_fn`) most often takes the *name* of a script variable or function,\n"
          "in quotes (some read the text itself: see the traps of language.md).\n"
          "`...` takes any arguments. A described function says what it does, what each argument means\n"
          "and in which unit, and what it answers: several answer a number of their own (an object\n"
          "number, a count, -666 for a special case), so read the answer of the function you call. For a\n"
          "function not described yet, an int function most often answers 0 when it did its work and -1\n"
          "when it could not. Functions are grouped by the part of the engine that serves them; the\n"
          "language's own functions (`sin`, `sqrt`, `strlen`, ...) come first.\n\n"
          "Coordinates: y points down (a floor's top at y = 0 has what stands on it at y < 0), sizes and\n"
          "distances are scene units, angles degrees unless an entry says radians, colours r, g, b from 0\n"
          "to 1. [scenes.md](scenes.md) explains objects, lights and shadows.\n\n## Areas\n\n";
    // An area without functions gets neither a link here nor a section below, so both loops test
    // the same count.
    std::vector<size_t> counts(areas.areas.size(), 0);
    for (const Function& f : functions) ++counts[size_t(f.area)];
    if (!entries.language.empty())
        md << "- [The language's own functions](#the-languages-own-functions) (" << entries.language.size() << ")\n";
    for (size_t a = 0; a < areas.areas.size(); ++a)
        if (counts[a] > 0)
            md << "- [" << areas.areas[a].title << "](#" << anchor(areas.areas[a].title) << ") (" << counts[a] << ")\n";
    md << "- [Constants](#constants) (" << constants.size() - 1 << ")\n- [Index](#index)\n";

    if (!entries.language.empty()) {
        md << "\n## The language's own functions\n\n";
        if (!entries.languageIntroduction.empty()) md << entries.languageIntroduction << "\n\n";
        for (const auto& [declaration, entry] : entries.language) {
            md << "- `" << declaration << "`: " << entry.meaning << "\n";
            for (const auto& [arg, text] : entry.args) md << "  - `" << arg << "`: " << text << "\n";
            if (!entry.answers.empty()) md << "  - Answers " << entry.answers << "\n";
        }
    }

    // Writes one function as a list item, with its arguments, answer and example below it. A
    // function without an entry still shows its declaration and the constants it takes.
    auto line = [&](const Function& f) {
        md << "- `" << f.declaration << "`";
        const auto e = entries.byDeclaration.find(f.declaration);
        if (e != entries.byDeclaration.end()) md << ": " << e->second.meaning;
        if (auto g = groupsTakenBy.find(f.name); g != groupsTakenBy.end()) {
            // With an entry the constants form a sentence of their own after the meaning, closed
            // by the full stop below; without one they follow the declaration directly as ": takes
            // the ...".
            md << (e != entries.byDeclaration.end() ? " Takes the " : ": takes the ");
            for (size_t k = 0; k < g->second.size(); ++k) {
                const ConstantGroup& c = areas.constants[g->second[k]];
                std::string lower = c.title;
                // The title stands inside a sentence here, so its first letter is lowered for
                // display; the link is made from the title itself.
                lower[0] = char(std::tolower(static_cast<unsigned char>(lower[0])));
                md << (k ? ", the " : "") << "[" << lower << "](#" << anchor(c.title) << ")";
            }
            if (e != entries.byDeclaration.end()) md << ".";
        }
        md << "\n";
        if (e == entries.byDeclaration.end()) return;
        for (const auto& [arg, text] : e->second.args) md << "  - `" << arg << "`: " << text << "\n";
        if (!e->second.answers.empty()) md << "  - Answers " << e->second.answers << "\n";
        if (!e->second.example.empty()) {
            md << "\n```script\n";
            for (const std::string& l : e->second.example) md << l << "\n";
            // The blank lines around the fence keep the example apart from the list items before
            // and after it.
            md << "```\n\n";
        }
    };
    // The introduction an entry file gives its area.
    auto introduction = [&](const std::string& title) {
        for (const EntryFile& file : entries.files)
            if (file.area == title && !file.introduction.empty()) md << "\n" << file.introduction << "\n";
    };
    for (size_t a = 0; a < areas.areas.size(); ++a) {
        if (counts[a] == 0) continue;
        md << "\n## " << areas.areas[a].title << "\n";
        introduction(areas.areas[a].title);
        // This area lists no files, so the loop over files below would print nothing; its
        // functions are written as one list.
        if (int(a) == otherArea) {
            md << "\nAccepted for projects made for other platforms and editors; each answers 0 and does "
                  "nothing.\n\n";
            for (const Function& f : functions)
                if (f.area == otherArea) line(f);
            continue;
        }
        // Files come in the order of the areas file, and the functions of each in table order,
        // because the inner loop walks all functions each time.
        for (const std::string& file : areas.areas[a].files) {
            bool first = true;
            for (const Function& f : functions) {
                if (f.area != int(a) || f.file != file) continue;
                // The heading waits for the first function found, so a file without functions
                // leaves no empty section.
                if (first) md << "\n### " << fileTitle(areas, areas.areas[a], file) << "\n\n";
                first = false;
                line(f);
            }
        }
    }

    md << "\n## Constants\n\nNamed values and engine variables. Scripts read them by name; the ones "
          "the engine writes (the time step, the object counts, the GUI event) change as it runs.\n";
    for (const ConstantGroup& g : areas.constants) {
        md << "\n### " << g.title << "\n\n";
        if (!g.takenBy.empty()) {
            md << "Taken by ";
            for (size_t k = 0; k < g.takenBy.size(); ++k) md << (k ? ", " : "") << "`" << g.takenBy[k] << "`";
            md << ".\n\n";
        }
        md << "| name | type | value |\n|------|------|-------|\n";
        for (int r = g.first; r <= g.last; ++r) {
            const BuiltinRow& row = *constants[size_t(r)];
            md << "| `" << row.text << "` | " << (row.kind == BUILTIN_FLOAT ? "float" : "int") << " | "
               << valueText(row) << " |\n";
        }
    }

    md << "\n## Index\n";
    std::vector<const Function*> sorted;
    std::set<std::string> seen;
    // A name that several rows share is listed once, with the first row's area. The pointers stay
    // valid because functions no longer grows.
    for (const Function& f : functions)
        if (seen.insert(f.name).second) sorted.push_back(&f);
    // Orders without regard to case. Names that differ only in case are equal in the first
    // comparison, so the exact spelling decides and the output is the same on each run.
    std::sort(sorted.begin(), sorted.end(), [](const Function* a, const Function* b) {
        std::string x = a->name, y = b->name;
        std::transform(x.begin(), x.end(), x.begin(), ::tolower);
        std::transform(y.begin(), y.end(), y.begin(), ::tolower);
        return x != y ? x < y : a->name < b->name;
    });
    char letter = 0;
    for (const Function* f : sorted) {
        // The list is sorted without case, so names with the same first letter stand together and
        // each letter gets one heading.
        const char l = char(std::toupper(static_cast<unsigned char>(f->name[0])));
        if (l != letter) {
            md << (letter ? "\n" : "") << "\n**" << l << "**: ";
            letter = l;
        } else {
            md << ", ";
        }
        // The link leads to the heading of the function's area, since single functions have no
        // anchor.
        md << "[`" << f->name << "`](#" << anchor(areas.areas[size_t(f->area)].title) << ")";
    }
    md << "\n";

    // Binary mode keeps "\n" as the line end on every platform, so a comparison with the stored
    // reference does not fail on line ends.
    std::ofstream out(args.file(0), std::ios::binary);
    out << md.str();
    // Flushing brings out write errors such as a full disk while they can still be reported. A
    // file that could not be opened fails here too, as the stream is already in a failed state.
    if (!out.flush()) return args.refuse(std::string(args.file(0)) + ": cannot be written");
    return TOOL_OK;
}
