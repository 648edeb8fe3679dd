/*
 * Loads the mixer, curl and image libraries through their function tables and checks that within
 * each table no member is null and no two members hold the same address. The lists of members come
 * from the TZ_..._FUNCTIONS macros, so a function added to one of those lists is checked without a
 * change here.
 */
#include "platform/audio/sdl/MixerLibrary.h"
#include "platform/render/ImageLibrary.h"
#include "platform/web/CurlLibrary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace eng {
namespace {

// Each member is bound to the symbol of its own name: a table whose members
// were bound crosswise would hold one address twice.
template <class L>
void ExpectEveryMemberBoundToItsOwnSymbol(const L* library, const std::vector<std::pair<std::string, void*>>& members) {
    ASSERT_TRUE(library) << "the library is installed by the setup script";
    std::set<void*> seen;
    for (const auto& [name, address] : members) {
        // Two null members fail the next check as well, since the second null is already in the
        // set.
        EXPECT_TRUE(address) << name;
        EXPECT_TRUE(seen.insert(address).second) << name << " shares its address with another member";
    }
}

// Makes one {name, address} pair with its trailing comma, so a whole list expands into a braced
// initializer. It reads the member through a variable that must be called lib where the macro is
// used.
#define TZ_NAMED(prefix, name) {#prefix #name, reinterpret_cast<void*>(lib->name)},

TEST(LibraryTable, EveryMemberIsBoundToItsOwnSymbol) {
    {
        const MixerLibrary* lib = MixerLibrary::Get();
        ASSERT_TRUE(lib);
        ExpectEveryMemberBoundToItsOwnSymbol(lib, {TZ_MIXER_FUNCTIONS(TZ_NAMED)});
    }
    {
        const CurlLibrary* lib = CurlLibrary::Get();
        ASSERT_TRUE(lib);
        ExpectEveryMemberBoundToItsOwnSymbol(lib, {TZ_CURL_FUNCTIONS(TZ_NAMED)});
    }
    {
        const ImageLibrary* lib = ImageLibrary::Get();
        ASSERT_TRUE(lib);
        ExpectEveryMemberBoundToItsOwnSymbol(lib, {TZ_IMAGE_FUNCTIONS(TZ_NAMED)});
    }
}

#undef TZ_NAMED

} // namespace
} // namespace eng
