// XML property list reading on expat: builds the value tree, rejects anything malformed.
#include "engine/plist.h"

#include <expat.h>

#include <cstdlib>
#include <cstring>

namespace zen {

// Expat reports the XML as a stream of events, and one Reader turns them into a tree for
// parsePlist(). Opening a container pushes a Frame; closing it pops the finished value, which
// place() hands to the frame now on top or makes the root, so children are complete before their
// parent. The first failure sticks: later events are ignored and the parse returns false. member()
// searches the finished tree and gives null for a missing key or a value that is no dictionary.
const PlistValue* PlistValue::member(const std::string& key) const {
    if (kind != Kind::DICT) return nullptr;
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

namespace {

// hasKey is kept apart from pendingKey because an empty string is accepted as a key.
struct Frame {
    PlistValue value;
    std::string pendingKey;  // dictionaries: the key whose value comes next
    bool hasKey = false;
};

// Sheets nest two or three levels; far deeper input is refused before its value tree could grow so deep
// that destroying it recursively runs out of stack.
const size_t kMaxDepth = 64;

struct Reader {
    std::vector<Frame> stack;  // open dictionaries and arrays
    PlistValue root;
    bool rootSet = false;
    bool inPlist = false;
    bool failed = false;
    std::string text;
    std::string element;  // open scalar element ("" when none)

    // Stores a finished value in the innermost open container, or as the root when none is open.
    // The root must come inside the plist element, and a second one fails.
    void place(PlistValue value) {
        if (stack.empty()) {
            if (rootSet || !inPlist) {
                failed = true;
                return;
            }
            root = std::move(value);
            rootSet = true;
            return;
        }
        Frame& top = stack.back();
        if (top.value.kind == PlistValue::Kind::ARRAY) {
            top.value.array.push_back(std::move(value));
        } else if (top.hasKey) {
            // A repeated key overwrites the earlier value. Clearing the flag makes the next value
            // need a key of its own.
            top.value.dict[top.pendingKey] = std::move(value);
            top.hasKey = false;
        } else {
            failed = true;  // a dictionary value without its key
        }
    }

    void start(const char* name) {
        if (failed) return;
        if (!element.empty()) {
            failed = true;  // scalars hold only text
            return;
        }
        if (std::strcmp(name, "plist") == 0) {
            inPlist = true;
        } else if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
            if (stack.size() >= kMaxDepth) {
                failed = true;
                return;
            }
            Frame frame;
            frame.value.kind = name[0] == 'd' ? PlistValue::Kind::DICT : PlistValue::Kind::ARRAY;
            stack.push_back(std::move(frame));
        } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            PlistValue value;
            value.kind = PlistValue::Kind::BOOL;
            value.number = name[0] == 't' ? 1 : 0;
            // Booleans are placed at the opening tag since they need no text; element stays set
            // until the closing tag, so anything nested inside is refused.
            element = name;
            place(std::move(value));
        } else {
            element = name;
            // Unknown element names come this way too and fail in end().
            text.clear();
        }
    }

    void end(const char* name) {
        if (failed) return;
        if (std::strcmp(name, "plist") == 0) return;
        if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
            if (stack.empty() || stack.back().hasKey) {
                failed = true;
                return;
            }
            // The frame is popped first so that place() sees the parent on top, not the container
            // itself.
            PlistValue value = std::move(stack.back().value);
            stack.pop_back();
            place(std::move(value));
            return;
        }
        std::string scalar = element;
        element.clear();
        if (scalar == "true" || scalar == "false") return;
        if (scalar == "key") {
            if (stack.empty() || stack.back().value.kind != PlistValue::Kind::DICT || stack.back().hasKey) {
                failed = true;
                return;
            }
            stack.back().pendingKey = text;
            stack.back().hasKey = true;
            return;
        }
        PlistValue value;
        if (scalar == "string" || scalar == "data" || scalar == "date") {
            value.kind = PlistValue::Kind::STRING;
            value.text = text;
        } else if (scalar == "real" || scalar == "integer") {
            char* stop = nullptr;
            value.number = std::strtod(text.c_str(), &stop);
            // strtod leaves stop at the start when it finds no number, as for empty text.
            if (stop == text.c_str()) {
                failed = true;
                return;
            }
            value.kind = scalar == "real" ? PlistValue::Kind::REAL : PlistValue::Kind::INTEGER;
        } else {
            failed = true;
            return;
        }
        place(std::move(value));
    }
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char**) {
    static_cast<Reader*>(data)->start(name);
}

void XMLCALL onEnd(void* data, const XML_Char* name) {
    static_cast<Reader*>(data)->end(name);
}

void XMLCALL onText(void* data, const XML_Char* chars, int length) {
    auto* reader = static_cast<Reader*>(data);
    // Expat may deliver one text in several pieces, hence the append; blanks between elements are
    // dropped because no scalar is open then.
    if (!reader->element.empty()) reader->text.append(chars, static_cast<size_t>(length));
}

}  // namespace

bool parsePlist(const std::string& xml, PlistValue& out) {
    // XML_Parse takes the length as an int, so a longer text would not survive the cast below.
    if (xml.size() > 0x7fffffffu) return false;
    Reader reader;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) return false;
    XML_SetUserData(parser, &reader);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    bool wellFormed = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    // An empty plist element is well-formed XML but sets no root, so it fails here.
    if (!wellFormed || reader.failed || !reader.rootSet || !reader.stack.empty()) return false;
    out = std::move(reader.root);
    return true;
}

}  // namespace zen
