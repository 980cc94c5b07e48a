// What the sender fields of the books' news mails name: a picture of the News folder drawn for
// the page its kind is shown on, the radio report's sound and the television reports' videos,
// both in the video directory under a number.
#pragma once

namespace mkdata {

// The place a news page gives its picture, by the outlet.
enum class NewsLayout {
    Digest,     // 440 x 160 (the finance paper)
    Chronicle,  // 160 x 180 (the computer magazine)
    Tribune,    // 215 x 225 (the street paper)
    Wire,       // 462 x 175 (the news wires)
};

// What a placeholder picture shows.
enum class NewsScene {
    Bank,
    Chart,
    Factory,
    Stage,
    Review,
    Crowd,
    Gifts,
    Shop,
    Calendar,
    Handshake
};

struct NewsPicture {
    int sender;
    NewsLayout layout;
    NewsScene scene;
    const char* caption;
};

inline constexpr NewsPicture kNewsPictures[] = {
    {61, NewsLayout::Digest, NewsScene::Bank, "Central bank"},
    {62, NewsLayout::Tribune, NewsScene::Chart, "Market leaders"},
    {63, NewsLayout::Chronicle, NewsScene::Factory, "Parts shortage"},
    {64, NewsLayout::Wire, NewsScene::Stage, "Trade fair"},
    {65, NewsLayout::Digest, NewsScene::Review, "Magazine review"},
    {66, NewsLayout::Tribune, NewsScene::Crowd, "Staff survey"},
    {67, NewsLayout::Chronicle, NewsScene::Gifts, "Holiday season"},
    {68, NewsLayout::Digest, NewsScene::Shop, "Retail chain"},
    {69, NewsLayout::Wire, NewsScene::Calendar, "New year"},
    {73, NewsLayout::Tribune, NewsScene::Chart, "Market shares"},
    {74, NewsLayout::Digest, NewsScene::Handshake, "Merger talk"},
    {75, NewsLayout::Wire, NewsScene::Factory, "Industry"},
};

// The radio report's wave file and the two television reports, in the video directory.
inline constexpr int kNewsSoundSender = 70;
inline constexpr int kNewsVideoSender = 71;  // the broadcaster's, page 11
inline constexpr int kValeVideoSender = 72;  // Vale TV's, page 9

}  // namespace mkdata
