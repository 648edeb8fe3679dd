#include "platform/xml/XmlNode.h"

#include "platform/text/OutsideText.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
std::string Nest(int depth, const std::string& inner = "x") {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<e" + std::to_string(i) + ">";
        close = "</e" + std::to_string(i) + ">" + close;
    }
    return open + inner + close;
}
} // namespace

// The conversion recursed once per level: ~33,000 levels ran off the stack.
TEST(XmlNode, ElementNestingIsCapped) {
    struct Row { std::string text; bool ok; };
    const Row rows[] = {
        {Nest(kMaxTextNesting), true},
        {Nest(kMaxTextNesting + 1), false},
        {Nest(33000), false},
        // Deep on a later branch, after shallow siblings.
        {"<r><a/><b><c/></b>" + Nest(kMaxTextNesting) + "</r>", false},
        {"<r><a/><b><c/></b>" + Nest(kMaxTextNesting - 1) + "<z/></r>", true},
        // Text and comments are not elements and do not count.
        {"<r><!-- c --><a>t<b>u</b>v</a></r>", true},
    };
    for (const Row& r : rows) {
        std::string error;
        auto root = XmlNode::Parse(r.text, &error);
        EXPECT_EQ(root.has_value(), r.ok) << r.text.substr(0, 60) << " " << error;
        if (!r.ok) {
            EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
        }
    }
    auto mixed = XmlNode::Parse("<r><a>t<b>u</b>v</a><c>w</c></r>");
    ASSERT_TRUE(mixed);
    ASSERT_EQ(mixed->children.size(), 2u);
    EXPECT_EQ(mixed->children[0].Child("b")->text, "u");
    EXPECT_EQ(mixed->children[1].text, "w");
}
