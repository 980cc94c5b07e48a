#include "office/OfficeItem.h"

#include "office/Character.h"
#include "office/OfficeArt.h"
#include "shell/Application.h"
#include "shell/EventQueue.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/product/Product.h"
#include "sim/staff/PersonWork.h"

namespace {

// The handles: a fixed table of living items. A handle is the slot number + 1 in its low 16
// bits and the slot's generation in its high 16; freeing a slot moves its generation on, so
// handles of a destroyed item never find its successor. The four buildings need about a
// thousand; the rest is room for items made elsewhere (tests).
constexpr u32 kHandleSlots = 4096;

struct HandleSlot {
    OfficeItem* item;
    u16 generation;
};
constinit HandleSlot g_handleSlots[kHandleSlots] = {};
constinit u32 g_nextHandleSlot = 0;

u32 TakeHandle(OfficeItem* item) {
    for (u32 n = 0; n < kHandleSlots; ++n) {
        const u32 i = (g_nextHandleSlot + n) % kHandleSlots;
        HandleSlot& slot = g_handleSlots[i];
        if (slot.item) continue;
        slot.item = item;
        g_nextHandleSlot = i + 1;
        return (u32{slot.generation} << 16) | (i + 1);
    }
    return 0;  // every slot taken: the item's events name nothing
}

void GiveBackHandle(u32 handle, const OfficeItem* item) {
    const u32 i = (handle & 0xFFFF) - 1;
    if (handle == 0 || i >= kHandleSlots || g_handleSlots[i].item != item) return;
    g_handleSlots[i].item = nullptr;
    ++g_handleSlots[i].generation;
}

// The highlight: Selec10 turning backwards over its nine frames.
void ResetHighlight(AnimatedSprite& h) {
    h.bank = &ArtBank(kArtSelec10);
    h.mode = kAnimLooping;
    h.sequence = ReverseSequence(8);
    h.count = 9;
    h.msPerFrame = 30;
    h.index = 0;
    h.frame = 8;
    h.x = 64;
    h.y = -158;
}

}  // namespace

OfficeItem* FindOfficeItem(u32 handle) {
    const u32 i = (handle & 0xFFFF) - 1;
    if (handle == 0 || i >= kHandleSlots) return nullptr;
    const HandleSlot& slot = g_handleSlots[i];
    return slot.item && slot.generation == (handle >> 16) ? slot.item : nullptr;
}

OfficeItem::OfficeItem() : handle_(TakeHandle(this)) { Reset(); }

OfficeItem::~OfficeItem() { GiveBackHandle(handle_, this); }

void OfficeItem::Reset() {
    objectType = 0;
    frame = 0;
    x = 0;
    y = -128;
    layoutCellX = layoutCellY = 0;
    bank = &ArtBank(kArtFurnitureG);
    direction = 1;
    busy = inUse = 0;
    ResetHighlight(highlight);
    removable = 1;
    status = kStatusPlain;
    working = 1;
    user = nullptr;
    slotIndex = kEmptySlot;
}

void OfficeItem::OnClick() {
    if (busy || inUse || user) return;
    PrepareEvent(0);
    g_eventQueue.Post(event);
}

void OfficeItem::MarkInUse(u32) {
    inUse = 1;
    inUseTime = g_app.now;
}

u8 OfficeItem::GetStatus() { return status; }

void OfficeItem::ClearFlags(u32) { busy = inUse = 0; }

ItemWork WorkOfItemType(u8 type) {
    if (type <= 3) return {kDeptResearch, type, 0};
    if (type <= 7) {
        // The component of that category in the local company's own product.
        const i32 own = g_ownSlot.company;
        const i32 task = IsSlot(own) ? g_products[own].componentIds[type - 4] : 0;
        return {kDeptDevelopment, task, 0};
    }
    switch (type) {
    case 8: return {kDeptMarketingB, 0, 0};
    case 9: return {kDeptMarketingA, 0, 0};
    case 10:
    case 11:
    case 12:
    case 13:
    case 14: return {kDeptDistributionA, 0, type - 10};
    case 15: return {kDept30, 0, 0};
    case 17: return {kDeptRecruiting, 0, 0};
    case 18: return {kDeptManagement, 0, 0};
    case 19: return {kDeptFinance, 0, 0};
    default: return {0, 0, 0};
    }
}

void AssignCharacter(const Character* character, i32 department, i32 workplace, i32 task,
                     i32 region) {
    if (!character) return;
    AssignPerson(g_persons, character->person, department, workplace, task, region, g_workplaces,
                 g_companies);
}

void OfficeItem::AssignUser(u32, Character* character) {
    user = character;
    if (objectType == kTypeStandingSpot) return;
    // An item is no production workplace: its user holds none.
    const ItemWork work = WorkOfItemType(objectType);
    AssignCharacter(character, work.department, kNoWorkplace, work.task, work.region);
}

void OfficeItem::ReleaseUser(u32) { user = nullptr; }

namespace {

// Where a person stands to use an item facing each way, from the item's cell, and where its
// highlight is drawn then.
struct Use {
    u8 dx, dy;
    i32 hx, hy;
    bool moves;
};
constexpr Use kUse[5] = {
    {1, 0, 0, 0, false},  // any other direction
    {0, 1, 0, -126, true}, {1, 1, 64, -158, true}, {0, 0, 32, -121, true}, {1, 0, 96, -152, true},
};

const Use& UseOf(u8 direction) { return kUse[direction <= 4 ? direction : 0]; }

}  // namespace

void OfficeItem::UseSubCell(u32& x, u32& y) const {
    const Use& u = UseOf(direction);
    x = 2u * cellX + u.dx;
    y = 2u * cellY + u.dy;
}

void OfficeItem::PrepareEvent(u32) {
    const Use& u = UseOf(direction);
    event.id = kItemClickedEvent;
    event.extra = handle_;
    UseSubCell(event.kind, event.data);
    if (u.moves) {
        highlight.x = u.hx;
        highlight.y = u.hy;
    }
}

void OfficeItem::SetTag(u32, u16 value) { tag = value; }

void OfficeItem::ClearTag(u32) { tag = kNoTag; }

void OfficeItem::SetUser(u32, Character* character) { user = character; }

f32 OfficeItem::GetPrice() { return 10000.0f; }

bool OfficeItem::IsPlainItem() { return true; }

void OfficeItem::SetDirection(u8 d) {
    direction = d;
    bank = &ArtBank(d == 1 || d == 2 ? kArtFurnitureG : kArtFurnitureD);
}

void OfficeItem::ShiftFrameUp(u8 k) {
    if (frame == k && k <= 255 - 10) frame = static_cast<u8>(k + 10);
}

void OfficeItem::ShiftFrameDown(u8 k) {
    if (frame == k + 10) frame = k;
}
