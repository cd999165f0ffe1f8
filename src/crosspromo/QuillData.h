#pragma once

#include <string>
#include <vector>

// The cross-promotion records that the downloads fill and the cache file holds. Each names
// its fields once (`fields`), in declaration order, for the JSON reader and the cache file;
// `kTypeName` is its class name in the cache file.
namespace QuillPromo {

// The remote settings of one game: its ad-unit identifiers and its creative group.
struct RemoteSettings_Quill {
    static constexpr char kTypeName[] = "QuillPromo.RemoteSettings_Quill";

    std::string engineAdsIOS;
    std::string engineAdsGP;
    std::string admobIOSAppID;
    std::string admobIOSInterstitial;
    std::string admobIOSRewarded;
    std::string admobIOSBanner;
    std::string admobIOSNative;
    std::string admobGPAppID;
    std::string admobGPInterstitial;
    std::string admobGPRewarded;
    std::string admobGPBanner;
    std::string admobGPNative;
    std::string creativeGroup;

    template <class Self, class Visit>
    static void fields(Self& self, Visit&& visit) {
        visit("engineAdsIOS", self.engineAdsIOS);
        visit("engineAdsGP", self.engineAdsGP);
        visit("admobIOSAppID", self.admobIOSAppID);
        visit("admobIOSInterstitial", self.admobIOSInterstitial);
        visit("admobIOSRewarded", self.admobIOSRewarded);
        visit("admobIOSBanner", self.admobIOSBanner);
        visit("admobIOSNative", self.admobIOSNative);
        visit("admobGPAppID", self.admobGPAppID);
        visit("admobGPInterstitial", self.admobGPInterstitial);
        visit("admobGPRewarded", self.admobGPRewarded);
        visit("admobGPBanner", self.admobGPBanner);
        visit("admobGPNative", self.admobGPNative);
        visit("creativeGroup", self.creativeGroup);
    }
    friend bool operator==(const RemoteSettings_Quill&, const RemoteSettings_Quill&) = default;
};

// The maker's apps that this game promotes, per store.
struct CreativeGroup {
    static constexpr char kTypeName[] = "QuillPromo.CreativeGroup";

    std::vector<std::string> appNames_GP;
    std::vector<std::string> appNames_IOS;

    template <class Self, class Visit>
    static void fields(Self& self, Visit&& visit) {
        visit("appNames_GP", self.appNames_GP);
        visit("appNames_IOS", self.appNames_IOS);
    }
    friend bool operator==(const CreativeGroup&, const CreativeGroup&) = default;
};

// One of the maker's apps.
struct AppData_Struct {
    static constexpr char kTypeName[] = "QuillPromo.AppData_Struct";

    std::string name;
    std::string playStoreLink;
    std::string appStoreLink;
    std::vector<std::string> imageUrls;

    template <class Self, class Visit>
    static void fields(Self& self, Visit&& visit) {
        visit("name", self.name);
        visit("playStoreLink", self.playStoreLink);
        visit("appStoreLink", self.appStoreLink);
        visit("imageUrls", self.imageUrls);
    }
    friend bool operator==(const AppData_Struct&, const AppData_Struct&) = default;
};

struct AppsList {
    static constexpr char kTypeName[] = "QuillPromo.AppsList";

    std::vector<AppData_Struct> gameList;

    template <class Self, class Visit>
    static void fields(Self& self, Visit&& visit) {
        visit("gameList", self.gameList);
    }
    friend bool operator==(const AppsList&, const AppsList&) = default;
};

// The cached whole.
struct Quill_Data {
    static constexpr char kTypeName[] = "QuillPromo.Quill_Data";

    RemoteSettings_Quill remoteSettings_Quill;
    AppsList appsList;
    CreativeGroup creativeGroup;

    template <class Self, class Visit>
    static void fields(Self& self, Visit&& visit) {
        visit("remoteSettings_Quill", self.remoteSettings_Quill);
        visit("appsList", self.appsList);
        visit("creativeGroup", self.creativeGroup);
    }
    friend bool operator==(const Quill_Data&, const Quill_Data&) = default;
};

}  // namespace QuillPromo
