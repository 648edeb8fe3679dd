/*
 * Converts between XML text and a plain tree of nodes, with pugixml doing the parsing and
 * printing. Parse loads the text, measures its nesting and only then copies it recursively; Write
 * builds a temporary pugixml document from the tree and prints that.
 */
#include "platform/xml/XmlNode.h"

#include "platform/text/OutsideText.h"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>

namespace eng {
namespace {

// Element depth of the tree under `root` (root = 1), walked without recursion;
// stops counting once past `cap`.
int ElementDepth(const pugi::xml_node& root, int cap) {
    int depth = 1, deepest = 1;
    pugi::xml_node n = root.first_child();
    while (n && n != root) {
        if (n.type() == pugi::node_element) {
            // depth is the level of n's parent, so n itself sits one deeper. In
            // <a><b><c/></b></a>, b gives 2, then depth rises to 2 and c gives 3.
            deepest = std::max(deepest, depth + 1);
            if (deepest > cap) return deepest;
            if (n.first_child()) {
                ++depth;
                n = n.first_child();
                continue;
            }
        }
        while (n != root && !n.next_sibling()) {
            n = n.parent();
            if (n.type() == pugi::node_element && n != root) --depth;
        }
        if (n != root) n = n.next_sibling();
    }
    return deepest;
}

// Recursive, but only ever over a tree whose depth ElementDepth has capped.
XmlNode FromPugi(const pugi::xml_node& n) {
    XmlNode out(n.name());
    for (pugi::xml_node c : n.children()) {
        if (c.type() == pugi::node_element) out.children.push_back(FromPugi(c));
        else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out.text += c.value();
    }
    return out;
}

void ToPugi(const XmlNode& n, pugi::xml_node parent) {
    pugi::xml_node e = parent.append_child(n.name.c_str());
    // Text is written only for a node without children, so <a>x<b/>y</a>, read with the text "xy",
    // is written back without it.
    if (n.children.empty()) {
        if (!n.text.empty()) e.append_child(pugi::node_pcdata).set_value(n.text.c_str());
        return;
    }
    for (const XmlNode& c : n.children) ToPugi(c, e);
}

} // namespace

// The reference points into the vector, so a later Add to the same node may invalidate it.
XmlNode& XmlNode::Add(XmlNode child) {
    children.push_back(std::move(child));
    return children.back();
}

const XmlNode* XmlNode::Child(std::string_view childName) const {
    for (const XmlNode& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

std::optional<XmlNode> XmlNode::Parse(std::string_view text, std::string* error) {
    pugi::xml_document doc;
    // The extra flag keeps whitespace that is an element's only content, as in <a> </a>, but not
    // the indentation between elements.
    pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!r) {
        if (error) *error = std::string(r.description()) + " at offset " + std::to_string(r.offset);
        return std::nullopt;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        if (error) *error = "no root element";
        return std::nullopt;
    }
    // Must come before FromPugi, whose recursion goes as deep as the elements nest.
    if (ElementDepth(root, kMaxTextNesting) > kMaxTextNesting) {
        if (error) *error = "elements nested deeper than " + std::to_string(kMaxTextNesting) + " levels";
        return std::nullopt;
    }
    return FromPugi(root);
}

std::string XmlNode::Write(bool declaration) const {
    pugi::xml_document doc;
    ToPugi(*this, doc);
    std::ostringstream os;
    unsigned flags = pugi::format_indent | (declaration ? 0u : pugi::format_no_declaration);
    if (declaration) os << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    // The declaration, when wanted, is already in the stream, so pugixml is always told not to add
    // its own.
    doc.save(os, "  ", flags | pugi::format_no_declaration, pugi::encoding_utf8);
    return os.str();
}

} // namespace eng
