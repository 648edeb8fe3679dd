/*
 * Loads the C maths library at run time, first by trying lists of names in order, then by binding
 * a function by name and calling it. Bind needs a successful Open before it, and both return false
 * on failure.
 */
#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace eng {

TEST(SharedLibrary, OpensTheFirstNameThatLoads) {
    struct Row {
        std::vector<std::string> names;
        bool opens;
        const char* name;   ///< the one opened
        const char* error;  ///< a fragment of the error when none opens
    } rows[] = {
        {{"libm.so.6"}, true, "libm.so.6", ""},
        {{"libtamblo-none.so.0", "libm.so.6"}, true, "libm.so.6", ""},
        {{"libtamblo-none.so.0"}, false, "", "libtamblo-none.so.0"},
        {{"libtamblo-none.so.0", "libtamblo-none.so"}, false, "", "libtamblo-none.so"},
        {{}, false, "", "no library name"},
    };
    for (const Row& r : rows) {
        SharedLibrary library;
        std::string error;
        ASSERT_EQ(library.Open(r.names, error), r.opens) << r.names.size() << " names, " << error;
        // When no name opens, Name() must come back empty rather than hold the last one tried.
        EXPECT_EQ(library.Name(), r.name);
        if (!r.opens) {
            EXPECT_NE(error.find(r.error), std::string::npos) << error;
        }
    }
}

TEST(SharedLibrary, BindsTypedFunctionsAndNamesAMissingOne) {
    SharedLibrary library;
    std::string error;
    ASSERT_TRUE(library.Open({"libm.so.6"}, error)) << error;
    decltype(&::cos) cosine = nullptr;
    ASSERT_TRUE(library.Bind(cosine, "cos", error)) << error;
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);

    // Starts non-null on purpose, so the null check below proves that a failed Bind clears the
    // pointer instead of leaving an old target in it.
    decltype(&::cos) missing = &::cos;
    EXPECT_FALSE(library.Bind(missing, "tamblo_no_such_function", error));
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(error.find("tamblo_no_such_function"), std::string::npos) << error;

    SharedLibrary closed;
    EXPECT_FALSE(closed.Bind(missing, "cos", error)) << "nothing is open";
}

} // namespace eng
