#pragma once
// The social network's records: the player, friends and app requests. Kept for
// the SDK's later use; nothing creates, stores or reads them yet.
#include <chrono>
#include <string>
#include <vector>

enum class PictureStatus { New = 0, Downloading = 1, Available = 2 };

struct FacebookUser {
    std::string id, name, firstName, lastName, gender, pictureUrl, pictureFilename;
    bool pictureIsSilhouette = true;
    /// pixels
    int pictureWidthInPixel = 0;
    PictureStatus pictureStatus = PictureStatus::New;
    int score = 0;
    std::string scoreXml;
};

struct FacebookAppRequest {
    std::string id, data, fromUserId, fromUserName, actionType, objectTitle, objectId;
    bool isWaitForDelete = false;
};

struct FacebookDb {
    int dbSchemaVersion = 0;
    bool isVirginDb = true;
    bool isAppLoggedIn = false;
    bool isGetPublishPermission = false;
    bool isGetReadPermission = false;
    FacebookUser me;
    std::vector<FacebookUser> friends;
    std::vector<FacebookAppRequest> appRequests;
    /// the earliest representable time until a request is made
    std::chrono::system_clock::time_point lastRequestMeDt = std::chrono::system_clock::time_point::min();
};
