// The faces of the button bank "buttn" that say what they do, by first frame: one or two whole
// words (never a word split over the two lines; the art is not made when the words do not fit
// their face), or a mark drawn for what the button does (an arrow, a list, an envelope...). A face
// that two screens share says what is right on both: the office's candidates and the store's form
// open a list, the office's remove and the map's browse both undo (a cross), the reader's next and
// the web site's way out both go on (an arrow). The art is drawn from this table, and the
// screens' tests read it to find a shown button that says nothing.
#pragma once

namespace mkdata {

enum class FaceMark {
    Words,
    ArrowRight,
    ArrowLeft,
    ArrowUp,
    ArrowDown,
    Thumb,   // the scroll bar's grip
    Choice,  // the round button a caption stands beside
    Stop,
    Restart,
    FullScreen,
    Parcel,    // a web site's products
    Chart,     // a web site's figures
    Envelope,  // a web site's mail
    Plus,
    Cross,
    List,
    MailUnread,  // the inbox rows' envelopes, a colour per category
    MailRead,
    Badge,   // a company's picture in its look's colour, with its number
    Spot,    // a numbered spot on a research picture, beside the part it names
    Bullet,  // a research tab's bullet, beside its caption
};

struct ButtonFace {
    int first;
    FaceMark mark;
    const char* line1 = nullptr;  // the words of a Words face
    const char* line2 = nullptr;
};

// clang-format off
inline constexpr ButtonFace kButtonFaces[] = {
    // The way back to the desk and the spoken help, on nearly every screen.
    {0, FaceMark::Words, "Desk"},
    {332, FaceMark::Words, "Help"},
    // The office: its premises, and its side panel's candidates, person file, furniture, cafe and
    // desks, the product panel and removing furniture (a cross, as the map's browse).
    {8, FaceMark::Words, "Open", "space"},
    {336, FaceMark::Words, "Prem.", "1"},
    {12, FaceMark::Words, "Prem.", "2"},
    {16, FaceMark::Words, "Prem.", "3"},
    {44, FaceMark::List},
    {48, FaceMark::Words, "File"},
    {52, FaceMark::Words, "Add"},
    {56, FaceMark::Words, "Cafe &", "desks"},
    {60, FaceMark::Cross},
    {324, FaceMark::Words, "Product"},
    {316, FaceMark::ArrowLeft},
    {320, FaceMark::ArrowRight},
    // Marketing: the regions, the split of the budget, the arrows of the pictures and figures.
    {20, FaceMark::Words, "Europe"},
    {24, FaceMark::Words, "North", "America"},
    {28, FaceMark::Words, "Asia"},
    {32, FaceMark::Words, "Rest of", "world"},
    {36, FaceMark::Words, "Internet"},
    {64, FaceMark::Words, "Split"},
    {68, FaceMark::ArrowUp},
    {72, FaceMark::ArrowDown},
    {76, FaceMark::ArrowLeft},
    {80, FaceMark::ArrowRight},
    // The store's way back to the map; the map's open-region mode.
    {40, FaceMark::Words, "Map"},
    {120, FaceMark::Plus},
    // Steppers, choices and scroll bars everywhere.
    {84, FaceMark::ArrowRight},
    {88, FaceMark::ArrowLeft},
    {92, FaceMark::Choice},
    {96, FaceMark::ArrowUp},
    {100, FaceMark::ArrowDown},
    {104, FaceMark::Thumb},
    {500, FaceMark::ArrowLeft},
    {504, FaceMark::ArrowRight},
    {240, FaceMark::ArrowLeft},
    {244, FaceMark::ArrowRight},
    // Finance's forms.
    {108, FaceMark::Words, "Loan"},
    {112, FaceMark::Words, "Equity"},
    {116, FaceMark::Words, "Stock"},
    // The inbox, the reader and the web sites: the inbox, the competitors, the next mail (on a
    // site the way on to the network), back to the list (the inbox, or the network from a site),
    // the previous mail, back where the reader was opened.
    {124, FaceMark::Words, "Inbox"},
    {128, FaceMark::Words, "Rivals"},
    {132, FaceMark::ArrowRight},
    {136, FaceMark::List},
    {140, FaceMark::ArrowLeft},
    {328, FaceMark::Words, "Back"},
    {144, FaceMark::MailUnread}, {148, FaceMark::MailUnread}, {152, FaceMark::MailUnread},
    {156, FaceMark::MailUnread}, {160, FaceMark::MailUnread},
    {164, FaceMark::MailRead}, {168, FaceMark::MailRead}, {172, FaceMark::MailRead},
    {176, FaceMark::MailRead}, {180, FaceMark::MailRead},
    {248, FaceMark::Stop},
    {252, FaceMark::Restart},
    {256, FaceMark::FullScreen},
    {304, FaceMark::Bullet},
    {272, FaceMark::Spot}, {276, FaceMark::Spot}, {280, FaceMark::Spot}, {284, FaceMark::Spot},
    {288, FaceMark::Spot}, {292, FaceMark::Spot}, {296, FaceMark::Spot}, {300, FaceMark::Spot},
    {440, FaceMark::Spot}, {444, FaceMark::Spot}, {448, FaceMark::Spot}, {452, FaceMark::Spot},
    {456, FaceMark::Spot}, {460, FaceMark::Spot}, {464, FaceMark::Spot}, {468, FaceMark::Spot},
    {472, FaceMark::Spot}, {476, FaceMark::Spot}, {480, FaceMark::Spot}, {484, FaceMark::Spot},
    {488, FaceMark::Spot}, {492, FaceMark::Spot}, {496, FaceMark::Spot},
    // The competitor network: the regions' tabs, every region, the companies' pictures.
    {184, FaceMark::Words, "Europe"},
    {188, FaceMark::Words, "North", "America"},
    {192, FaceMark::Words, "Asia"},
    {196, FaceMark::Words, "Rest of", "world"},
    {200, FaceMark::Words, "Internet"},
    {204, FaceMark::Words, "All"},
    {208, FaceMark::Badge}, {212, FaceMark::Badge}, {216, FaceMark::Badge}, {220, FaceMark::Badge},
    {224, FaceMark::Badge}, {228, FaceMark::Badge}, {232, FaceMark::Badge}, {236, FaceMark::Badge},
    // A web site's pages.
    {260, FaceMark::Parcel},
    {264, FaceMark::Chart},
    {268, FaceMark::Envelope},
    // The product design's slot tabs, by the part of each line they open; a face two lines share
    // names what both hold.
    {340, FaceMark::Words, "Case"},
    {344, FaceMark::Words, "OS"},
    {348, FaceMark::Words, "Display"},
    {352, FaceMark::Words, "Battery"},
    {356, FaceMark::Words, "Chip"},
    {360, FaceMark::Words, "Drive"},
    {364, FaceMark::Words, "Module"},
    {368, FaceMark::Words, "Game", "pad"},
    {376, FaceMark::Words, "Drive"},
    // Confirm and cancel of the forms; the network set-up's and the menus' own.
    {308, FaceMark::Words, "OK"},
    {312, FaceMark::Words, "Cancel"},
    {372, FaceMark::Words, "OK"},
    {380, FaceMark::Words, "Quit"},
    {424, FaceMark::Words, "OK"},
    {428, FaceMark::Words, "Back"},
    {432, FaceMark::Words, "Next"},
    {436, FaceMark::Words, "Previous"},
};
// clang-format on

constexpr const ButtonFace* FindButtonFace(int first) {
    for (const ButtonFace& f : kButtonFaces)
        if (f.first == first) return &f;
    return nullptr;
}

}  // namespace mkdata
