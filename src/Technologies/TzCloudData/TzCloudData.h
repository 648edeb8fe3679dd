#pragma once
// Key-value text data of the player on the SDK server: put and get one value,
// or up to 100 per request. Every key is stored under the product's sku
// ("tamblo:score"), so all installs of the product share one key space: the
// plugin stays off unless switched on. Each request runs on its own Request
// object. Callbacks get "" on success or an error code: "TechNotEnable",
// "DataTooLarge", "TooMuchData", "DataNotFound", "HttpFail". A callback may be
// empty; refusals call back inside the call, replies in the frame that handles them.
#include "Technologies/BasePlugin.h"
#include "Technologies/TzCloudData/Util.h"
#include "platform/anim/Routine.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace NTzCloudData {

class TzCloudData final : public BasePlugin {
public:
    static constexpr const char* ClassName = "TzCloudData";
    static constexpr const char* PutUserDataApi = "/clound-data/put-user-data";
    static constexpr const char* GetUserDataApi = "/clound-data/get-user-data";
    static constexpr const char* PutMultipleUserDataApi = "/clound-data/put-multiple-user-data";
    static constexpr const char* GetMultipleUserDataApi = "/clound-data/get-multiple-user-data";

    using PutUserDataDelegate = std::function<void(const std::string& error)>;
    using GetUserDataDelegate = std::function<void(const std::string& error, const std::string& data)>;
    using PutMultipleUserDataDelegate = std::function<void(const std::string& error)>;
    /// `data` is null on failure; its keys come without the sku prefix.
    using GetMultipleUserDataDelegate = std::function<void(const std::string& error, const CloudData* data)>;

    void Init() override;
    void _RegisterBackdoor() override;
    const char* PluginName() const override { return ClassName; }

    /// Values of more than 1,000,000 16-bit units are refused.
    void PutUserData(const std::string& key, const std::string& data, PutUserDataDelegate onPutUserDataComplete);
    void GetUserData(const std::string& key, GetUserDataDelegate onGetUserDataComplete);
    /// At most 100 entries; the size rule is tested before the count.
    void PutMultipleUserData(const CloudEntries& data, PutMultipleUserDataDelegate onPutMultipleUserDataComplete);
    /// At most 100 keys.
    void GetMultipleUserData(const std::vector<std::string>& keys,
                             GetMultipleUserDataDelegate onGetMultipleUserDataComplete);

    /// The switches this plugin works under.
    static bool SwitchedOn();
    /// "sku:key".
    static std::string ServerKey(const std::string& key);
    /// The caller's key of a server key: only a leading "sku:" is removed.
    static std::string CallerKey(const std::string& serverKey);
    /// The dictionary of a get-many reply; none when the reply is not JSON.
    static std::optional<CloudData> ReadResultSet(const std::string& body);

    bool IsInit() const { return m_isInit; }

private:
    /// The debug section's keyboard: default type, autocorrection, one line.
    static void AskText(const std::string& text, std::function<void(const std::string&)> done);
    eng::Routine AskTestValue(PutUserDataDelegate putDone);

    bool m_isInit = false;
    std::string m_testKey = "key";
    std::string m_testValue = "value";
};

} // namespace NTzCloudData
