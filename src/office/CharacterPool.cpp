/*
 * Keeps the office figures in a fixed array and turns the per-person flags on the shared board
 * into changes to their orders and workplaces. For an active figure it reaches, an Update pass
 * either consumes one flag, which can rewrite the figure's queue and workplace fields, or calls
 * Behave to carry the queue on. A redirected figure thus acts on its new orders from the next
 * pass. Allocate and Leave recycle array slots through the active field.
 */
#include "office/CharacterPool.h"

#include <mutex>

#include "office/Building.h"
#include "office/BuildingSpot.h"
#include "office/Desk.h"
#include "office/OfficeItem.h"
#include "office/OfficeMap.h"
#include "office/OfficeView.h"
#include "office/Premises.h"
#include "office/StaffNames.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/core/NetLock.h"
#include "sim/mail/GeneratedMails.h"
#include "sim/mail/Mail.h"
#include "sim/product/Component.h"
#include "sim/staff/Person.h"

CharacterPool g_characterPool;

namespace {

using Board = ComponentAvailability;

// Whether the figure's person has entries on the board (and so a record).
bool HasFlags(const Character& c) {
    // The left test guards the right one, and callers index the board by person only after both
    // hold.
    return IsPersonIndex(c.person) && Board::IsPersonEntry(c.person);
}

// The panel of a figure deselected while its premises is shown: no info bar, no staff commands.
void DisableStaffButtons(const Character& c) {
    if (c.map != g_officeView.currentMap) return;
    OfficeHidePersonPanel();
    for (i32 button : {0, 1, 2, 4}) OfficeSetPanelButton(button, kPanelButtonDisabled);
}

// Whether a break workplace can take its person back: nobody sits at or walks to the seat, and
// the slot still holds it.
bool FreeAgain(OfficeItem& w, u32 breakSeat) {
    if (w.slotIndex == kEmptySlot) return false;
    if (w.IsPlainItem()) return !w.busy && !w.inUse;
    const Desk& d = static_cast<const Desk&>(w);
    // A desk in plain status is checked at seat 1 whatever seat was saved. Otherwise the saved
    // seat must exist: seat 3 at a desk with two seats is refused, and so is 0.
    const u32 seat = d.status == kStatusPlain ? 1 : breakSeat;
    if (seat < 1 || seat > d.seatCount) return false;
    return !d.SeatInUse(seat) && !d.SeatTaken(seat);
}

}  // namespace

CharacterPool::CharacterPool() { ResetAll(); }

void CharacterPool::ResetAll() {
    for (Character& c : characters) c.Reset();
}

Character* CharacterPool::Allocate() {
    for (Character& c : characters) {
        if (c.active) continue;
        // Reset also clears active, so the slot is marked taken only afterwards.
        c.Reset();
        c.active = 1;
        return &c;
    }
    return nullptr;
}

u32 CharacterPool::AnyActive() const {
    for (const Character& c : characters)
        if (c.active) return 1;
    return 0;
}

Character* CharacterPool::HolderOf(const OfficeItem* desk, u32 seat) {
    for (Character& c : characters)
        if (c.active && c.workplace == desk && c.seat == seat) return &c;
    // The active test matters here: Leave keeps workplace and seat in the slot, so a departed
    // figure would still match.
    return nullptr;
}

void CharacterPool::RemoveAllOverlays() {
    for (Character& c : characters)
        if (c.active) c.RemoveOverlays();
}

void CharacterPool::Update() {
    const std::lock_guard<std::recursive_mutex> lock(g_netLock);
    Board& board = g_componentAvailability;
    // Null while no maps exist; the check in the loop then keeps a figure without a map from
    // matching it.
    const OfficeMap* openSpace = g_premisesMaps ? &g_premisesMaps[kOpenSpacePremises] : nullptr;
    for (Character& c : characters) {
        if (!c.active) continue;
        const bool flags = HasFlags(c);
        const i32 p = c.person;
        if (flags && board.left[p]) {
            Leave(c);
            // Other flags stay set, so when several people have left, one figure goes per frame.
            return;
        }
        // The open space's people take no breaks: their flags stay as they are.
        if (openSpace && c.map == openSpace) {
            c.Behave();
            continue;
        }
        // A figure still walking to its seat keeps the flag until its use order has started.
        if (flags && board.sendToSpot[p] && c.HasOrder(kOrderUse) && c.orders[0].started) {
            board.sendToSpot[p] = 0;
            SendToSpot(c);
            continue;
        }
        // A figure standing at a spot keeps the flag until it next walks, because CutWalk only
        // shortens a queue that begins with a walk.
        if (flags && c.HasOrder(kOrderWalk) && board.backToDesk[p] && c.onBreak) {
            board.backToDesk[p] = 0;
            SendBack(c);
            continue;
        }
        c.Behave();
    }
}

void CharacterPool::Leave(Character& c) {
    g_componentAvailability.left[c.person] = 0;
    // Must come before the queue is emptied, since the started use order is what tells LeaveCell
    // to give the chair back.
    c.LeaveCell();
    c.active = 0;
    if (c.workplace) {
        c.workplace->ClearFlags(c.seat);
        c.workplace->ReleaseUser(c.seat);
    }
    OfficeDeselectIfSelected(&c);
    c.bubbleShown = 0;
    c.orderCount = 0;

    const Person& p = g_persons[c.person];
    char sender[MailRecord::kSenderSize];
    JoinStaffName(sender, sizeof sender, p.surname, p.firstName, p.female != 0);
    SendQuitMail(g_game, sender);
}

void CharacterPool::SendToSpot(Character& c) {
    if (c.atSpot || !c.map || !c.map->building) return;
    u32 cellX, cellY, subX, subY, pose, index = 0;
    BuildingSpot* spot = c.map->building->ReserveRandomSpot(cellX, cellY, subX, subY, pose, index);
    if (!spot) return;  // the person stays at work; the flag is spent
    spot->user = &c;
    // Called from Update, order 0 is a started use, so nothing is cut. The two orders added make
    // three, and the use order ends on its next Behave.
    c.CutWalk();
    c.PushOrder(kOrderWalk, subX, subY);
    c.PushOrder(kOrderWait, pose, 0);
    c.breakWorkplace = c.workplace;
    c.breakSeat = c.seat;
    if (c.workplace) {
        c.workplace->ClearFlags(c.seat);
        c.workplace->ReleaseUser(c.seat);
    }
    if (c.selected) {
        MoveHighlightTo(spot, 0, static_cast<i32>(cellX), static_cast<i32>(cellY));
        c.OnClick();
        DisableStaffButtons(c);
    }
    // EndUseOrWait later releases this pair, but only if nobody else has taken the seat by then.
    c.oldWorkplace = c.workplace;
    c.formerSeat = c.seat;
    c.seat = index;
    c.workplace = spot;
    Person& p = g_persons[c.person];
    p.onBreak = 1;
    p.breakTaken = 1;
    if (IsCompanySlot(g_ownSlot.company)) ++g_companies[g_ownSlot.company].onBreakCount;
    c.onBreak = 1;
}

void CharacterPool::SendBack(Character& c) {
    OfficeItem* w = c.breakWorkplace;
    // Removed or taken meanwhile: the person stays among the spots, without work.
    if (!w || !FreeAgain(*w, c.breakSeat)) {
        AssignCharacter(&c, kDeptNoWorkplace, kNoWorkplace);
        return;
    }
    if (w->IsPlainItem() && w == g_officeView.highlightedItem) w->OnClick();
    w->PrepareEvent(c.breakSeat);
    // The seat field still holds the spot's index here; it becomes the desk seat only at the end.
    if (c.workplace) c.workplace->ReleaseUser(c.seat);
    // Drops the wait behind the current walk: walk, wait becomes walk, and then walk, walk, use.
    c.CutWalk();
    c.oldWorkplace = c.workplace;
    c.workplace = w;
    w->MarkInUse(w->event.param);
    c.walkTargetX = static_cast<u16>(w->event.kind);
    c.walkTargetY = static_cast<u16>(w->event.data);
    c.PushOrder(kOrderWalk, w->event.kind, w->event.data);
    c.PushOrder(kOrderUse, 0, 0);
    c.breakWorkplace = nullptr;
    if (c.selected) {
        // The workplace the person goes back to takes the highlight.
        MoveHighlightTo(w, w->IsPlainItem() ? 0 : c.breakSeat, w->cellX, w->cellY);
        c.OnClick();
        DisableStaffButtons(c);
    }
    c.onBreak = 0;
    c.seat = c.breakSeat;
}
