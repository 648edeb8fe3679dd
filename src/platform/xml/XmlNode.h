#pragma once
// A small XML tree for game code: element name, text and child elements.
// Attributes, comments and namespaces are not kept. pugixml stays behind this
// seam.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class XmlNode {
public:
    std::string name;
    std::string text;              ///< the element's own text (ignored when it has children)
    std::vector<XmlNode> children;

    XmlNode() = default;
    explicit XmlNode(std::string n, std::string t = {}) : name(std::move(n)), text(std::move(t)) {}

    XmlNode& Add(XmlNode child);
    /// First child element of that name, or null.
    const XmlNode* Child(std::string_view childName) const;

    /// The document's root element; none with `error` filled when the text is not
    /// well-formed XML or nests elements deeper than kMaxTextNesting.
    static std::optional<XmlNode> Parse(std::string_view text, std::string* error = nullptr);
    /// Indented document; `declaration` puts an XML declaration line first.
    std::string Write(bool declaration) const;
};

} // namespace eng
