/*
 * Turns the text of an XML property list into a PlistValue tree. parseAsset resolves a name and
 * calls parseFile, which loads the bytes; parseFile and parseString both end in parseBuffer. There
 * pugixml builds the DOM, the single value under the root is picked out, and Reader walks it
 * recursively. The first error stops the walk, and its reason and offset travel back in
 * Reader::failure to be logged with a line number. Whatever goes wrong, the caller receives an
 * empty dictionary, never a partial tree.
 */
#include "engine/base/TextParse.h"
#include "engine/io/Plist.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace eng {
namespace {

// Deep enough for any real property list, shallow enough that hostile nesting cannot exhaust
// the stack of the recursive reader.
constexpr int kMaxDepth = 200;

// An offset of -1 means the position is unknown; lineAt turns it into 0 and malformed then leaves
// the line out of the message.
struct Failure {
    std::string reason;
    ptrdiff_t offset = -1;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// An empty string also passes, so a text node without content is never reported as stray.
bool onlySpace(const char* s) {
    for (; *s; ++s)
        if (!isSpace(*s)) return false;
    return true;
}

// Recursive reader of one value. Its methods return false on the first error and their callers
// return at once, so failure still describes that first error when the outermost read ends. Each
// method builds its result in a local and assigns it to out last, so a failed read leaves out
// untouched.
class Reader {
public:
    bool read(pugi::xml_node node, int depth, PlistValue& out) {
        // The top value has depth 0 and each container adds one, so depth 200 is still read and
        // 201 is refused before any further recursion.
        if (depth > kMaxDepth) return fail(node, "nested too deeply");
        const char* name = node.name();
        // Strings are by far the most common value (the localisation file is nearly all strings).
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0) {
            std::string s;
            if (!text(node, s)) return false;
            out = PlistValue::string(std::move(s));
            return true;
        }
        if (std::strcmp(name, "dict") == 0) return readDict(node, depth, out);
        if (std::strcmp(name, "array") == 0) return readArray(node, depth, out);
        if (std::strcmp(name, "integer") == 0) return readInteger(node, out);
        if (std::strcmp(name, "real") == 0) return readReal(node, out);
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            // Whitespace counts as content here: the parse flags keep a lone blank text node, so
            // "<true> </true>" is refused while "<true/>" is accepted.
            if (node.first_child()) return fail(node, std::string("<") + name + "> must be empty");
            out = PlistValue::boolean(name[0] == 't');
            return true;
        }
        if (std::strcmp(name, "data") == 0) return readData(node, out);
        return fail(node, "unknown element <" + std::string(name) + ">");
    }

    Failure failure;

private:
    // Always returns false, so a caller can record the reason and leave in one statement.
    bool fail(pugi::xml_node node, std::string reason) {
        failure.reason = std::move(reason);
        failure.offset = node.offset_debug();
        return false;
    }

    // Element children of a container; stray text between them is an error.
    bool checkContainerText(pugi::xml_node child) {
        if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) && !onlySpace(child.value()))
            return fail(child, "unexpected text '" + std::string(trimmed(child.value())) + "'");
        return true;
    }

    bool readDict(pugi::xml_node node, int depth, PlistValue& out) {
        PlistValue::Dict dict;
        std::string key;
        // Keys and values must alternate, and haveKey tells which is due. With
        // "<key>a</key><key>b</key>" the second key arrives while a value is due, and the error
        // names "a". A key left over at the end of the dictionary is caught after the loop.
        bool haveKey = false;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) {
                if (!checkContainerText(child)) return false;
                continue;
            }
            if (!haveKey) {
                if (std::strcmp(child.name(), "key") != 0)
                    return fail(child, "expected <key> in <dict>, found <" + std::string(child.name()) + ">");
                if (!text(child, key)) return false;
                haveKey = true;
                continue;
            }
            if (std::strcmp(child.name(), "key") == 0) return fail(child, "key '" + key + "' has no value");
            PlistValue value;
            if (!read(child, depth + 1, value)) return false;
            // A repeated key is not an error: Dict::set overwrites the earlier value. The
            // moved-from key is cleared afterwards to bring it back to a known state.
            dict.set(std::move(key), std::move(value));
            key.clear();
            haveKey = false;
        }
        if (haveKey) return fail(node, "key '" + key + "' has no value");
        out = PlistValue::dict(std::move(dict));
        return true;
    }

    bool readArray(pugi::xml_node node, int depth, PlistValue& out) {
        PlistValue::Array items;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) {
                if (!checkContainerText(child)) return false;
                continue;
            }
            // The new element is filled in place. Its reference stays valid because nested arrays
            // collect into their own locals, so this vector cannot grow during the call.
            if (!read(child, depth + 1, items.emplace_back())) return false;
        }
        out = PlistValue::array(std::move(items));
        return true;
    }

    // Text content, CDATA sections included; comments are skipped, elements are an error.
    bool text(pugi::xml_node node, std::string& out) {
        // Pieces are joined in document order, so "a<![CDATA[b]]>c" gives "abc"; an element
        // without children gives an empty string, which is a valid value.
        out.clear();
        for (pugi::xml_node child : node.children()) {
            switch (child.type()) {
                case pugi::node_pcdata:
                case pugi::node_cdata: out += child.value(); break;
                case pugi::node_element:
                    return fail(child, "<" + std::string(child.name()) + "> inside <" + node.name() + ">");
                default: break;
            }
        }
        return true;
    }

    bool readInteger(pugi::xml_node node, PlistValue& out) {
        std::string raw;
        if (!text(node, raw)) return false;
        // Blanks around the number are dropped for parsing, but the error message quotes the raw
        // text as it stood in the file.
        std::string_view s = trimmed(raw);
        int64_t v = 0;
        if (!parseNumber(s, v))
            return fail(node, "integer '" + raw + "' is not a whole number");
        out = PlistValue::integer(v);
        return true;
    }

    bool readReal(pugi::xml_node node, PlistValue& out) {
        std::string raw;
        if (!text(node, raw)) return false;
        std::string_view s = trimmed(raw);
        double v = 0;
        if (!parseNumber(s, v))
            return fail(node, "real '" + raw + "' is not a number");
        out = PlistValue::real(v);
        return true;
    }

    bool readData(pugi::xml_node node, PlistValue& out) {
        std::string raw;
        if (!text(node, raw)) return false;
        PlistValue::Data bytes;
        char bad = 0;
        // The decoder reports why it stopped, and each kind gets its own message; bad carries the
        // offending character for the first of them.
        switch (decodeBase64(raw, bytes, &bad)) {
            case Base64Error::None: break;
            case Base64Error::BadCharacter: return fail(node, std::string("invalid character '") + bad + "' in <data>");
            case Base64Error::AfterPadding: return fail(node, "<data> continues after its padding");
            case Base64Error::Truncated: return fail(node, "<data> is truncated");
        }
        out = PlistValue::data(std::move(bytes));
        return true;
    }
};

int lineAt(const char* data, size_t size, ptrdiff_t offset) {
    if (offset < 0) return 0;
    size_t end = std::min(size, static_cast<size_t>(offset));
    return 1 + static_cast<int>(std::count(data, data + end, '\n'));
}

PlistValue malformed(const std::string& source, const std::string& reason, int line) {
    std::string text = "Plist '" + source + "': " + reason;
    if (line > 0) text += " (line " + std::to_string(line) + ")";
    text += "; using an empty dictionary";
    log::once(LogLevel::Error, text);
    return PlistValue::dict({});
}

PlistValue parseBuffer(const char* data, size_t size, const std::string& source) {
    if (trimmed(std::string_view(data, size)).empty()) return malformed(source, "empty file", 0);
    // Owns all nodes used below. The finished value holds its own strings, so it can outlive the
    // document.
    pugi::xml_document doc;
    // Whitespace-only strings (" ") are values too, so keep lone whitespace text.
    pugi::xml_parse_result r = doc.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!r) return malformed(source, std::string("not well-formed XML: ") + r.description(), lineAt(data, size, r.offset));

    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "plist") != 0)
        return malformed(source, "root element is <" + std::string(root.name()) + ">, not <plist>",
                         lineAt(data, size, root.offset_debug()));
    pugi::xml_node top;
    for (pugi::xml_node child : root.children()) {
        if (child.type() == pugi::node_element) {
            // A second element is an error rather than being ignored, since choosing either one
            // would silently drop data.
            if (top)
                return malformed(source, "<plist> holds more than one value", lineAt(data, size, child.offset_debug()));
            top = child;
        } else if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) && !onlySpace(child.value())) {
            return malformed(source, "unexpected text in <plist>", lineAt(data, size, child.offset_debug()));
        }
    }
    if (!top) return malformed(source, "<plist> holds no value", lineAt(data, size, root.offset_debug()));

    Reader reader;
    PlistValue value;
    if (!reader.read(top, 0, value))
        return malformed(source, reader.failure.reason, lineAt(data, size, reader.failure.offset));
    return value;
}

}  // namespace

PlistValue Plist::parseString(const std::string& xml, const std::string& sourceName) {
    return parseBuffer(xml.data(), xml.size(), sourceName);
}

PlistValue Plist::parseFile(const std::string& path) {
    std::string bytes;
    // readWholeFile says nothing about a file that does not exist, so the failure is logged here
    // for that case as well.
    if (!FileUtils::readWholeFile(path, bytes)) {
        log::once(LogLevel::Error, "Plist '" + path + "': cannot read the file; using an empty dictionary");
        return PlistValue::dict({});
    }
    return parseBuffer(bytes.data(), bytes.size(), path);
}

PlistValue Plist::parseAsset(const FileUtils& files, const std::string& name) {
    std::string path = files.fullPathForName(name);
    if (path.empty()) {
        log::once(LogLevel::Error, "Plist '" + name + "': missing; using an empty dictionary");
        return PlistValue::dict({});
    }
    return parseFile(path);
}

}  // namespace eng
