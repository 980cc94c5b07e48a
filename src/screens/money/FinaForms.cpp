// The finance screen's three forms in the side panel: the loan, the sale to investors and the
// stock market, with their previews and the calls into the finance market.
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "media/EffectSounds.h"
#include "media/SoundChannels.h"
#include "screens/money/FinaScreen.h"
#include "screens/InterPanel.h"
#include "screens/LabelText.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/finance/FinanceMarket.h"

namespace {

constexpr std::int64_t kMinLoan = 10000;
constexpr std::int64_t kMaxLoan = 10000000000LL;
constexpr i32 kMaxLoans = Company::kLoanEntries - 1;  // entry 0 is never used
// One twenty-fourth: a total of 240,000 is repaid at 10,000 a month.
constexpr f32 kInstalmentFactor = 0.041666668f;       // 24 monthly instalments
// The monthly revenue an unlisted company must exceed before the stock form offers it a sale.
constexpr f32 kListingRevenue = 8000000.0f;
constexpr u32 kRepeatData = 100;

// Only a valid own slot is ever passed to the finance market.
Company* OwnCompany() {
    const i32 own = g_ownSlot.companyCopy;
    return IsCompanySlot(own) ? &g_companies[own] : nullptr;
}

// The percentage on offer. The fraction is (holding - 50) x 0.01 in f32, a hair under the whole
// percentage it stands for (0.19999999 for 20 %), which truncation alone would cut by one.
i32 OfferedPercent(f32 fraction) {
    return TruncToI32(static_cast<double>(fraction) * 100.0 + 0.0001);
}

// +1 from the right arrow, -1 from the left one, four times that on a repeat.
i32 StepOf(const UiEvent& e) { return (e.extra == 1 ? 1 : -1) * (e.data == kRepeatData ? 4 : 1); }

void Show(Widget& w, bool shown) { w.SetShown(shown ? kShown : kHidden); }

}  // namespace

// Fills the side panel for one form: the lists are cleared, the form's widgets added and their
// values reset, and then the lists are built and the panel slides in. Without a valid own company
// nothing changes, not even the sound is played.
void FinaScreen::OpenForm(Form form) {
    Company* company = OwnCompany();
    if (!company) return;
    const i32 own = g_ownSlot.companyCopy;
    FinanceMarket& market = g_financeMarket;
    InterPanel& panel = g_interPanel;
    PlayEffectSound(kEffectChannel, kEffectItem);
    panel.ClearLists();
    panel.AddWidgetToAll(&back);

    FinaFormTexts& texts = formTexts[form];
    for (TextLabel* l :
         {&texts.title, &texts.lines[0], &texts.lines[1], &texts.lines[2], &texts.note})
        panel.AddWidget(l);
    texts.note.shown = kShown;

    u16 command = kLoanConfirm;
    switch (form) {
    case kLoanForm:
        // The limit is worked out afresh at each opening, before the label shows it;
        // TestLoanAmount later compares against this same market field.
        market.ComputeCreditLimit(own, g_companyHistory, g_companies);
        market.NormaliseRatings();
        amountField.SetText(" ", 1);
        SetLabelAmount(creditLimit, market.creditLimit, 0, 0);
        SetLabelAmount(debt, company->debt, 0, 0);
        SetLabelAmount(instalments, company->monthlyInstalments, 0, 0);
        rate.shown = kHidden;
        portrait.anim.frame = 0;
        // Forgets an amount accepted at an earlier opening, so TakeTheLoan books nothing until a
        // new test passes.
        loanAccepted = false;
        for (Widget* w :
             std::initializer_list<Widget*>{&amountCaption, &fieldPicture, &amountField,
                                            &limitCaption, &creditLimit, &rateCaption, &rate,
                                            &debtCaption, &debt, &instalmentsCaption, &instalments,
                                            &message})
            panel.AddWidget(w);
        command = kLoanConfirm;
        break;
    case kInvestorsForm: {
        SetLabelText(investorsAmount, " ");
        // The offer is computed here, once per opening. StepInvestors reads its fraction and value
        // at each step without computing them again.
        market.ComputeShareOffers(g_companies);
        char text[32];
        std::snprintf(text, sizeof text, "%d %%",
                      static_cast<int>(OfferedPercent(market.offerFraction[own])));
        SetLabelText(offer, text);
        investorsStepper.SetValue(0, 0);
        investorsHolding.SetValue(TruncToI32(company->holdingPercent), 0);
        portrait.anim.frame = 1;
        for (Widget* w : std::initializer_list<Widget*>{&investorsPercentCaption, &investorsStepper,
                                                        &offerCaption, &offer,
                                                        &investorsHoldingCaption, &investorsHolding,
                                                        &investorsAmountCaption, &investorsAmount})
            panel.AddWidget(w);
        command = kInvestorsConfirm;
        break;
    }
    case kStockForm: {
        const bool listed = company->listed != 0;
        // A listed company may sell whatever its revenue; an unlisted one needs more than
        // 8,000,000 in the month, and exactly that amount is not enough.
        const bool eligible = listed || company->monthRevenue > kListingRevenue;
        for (Widget* w : std::initializer_list<Widget*>{&stockCaption, &stockPercentCaption,
                                                        &stockHoldingCaption, &proceedsCaption,
                                                        &stockHolding, &stockStepper})
            Show(*w, eligible);
        if (eligible) stockStepper.EnableButtons();
        stockHolding.SetValue(TruncToI32(company->holdingPercent), 0);
        stockStepper.SetValue(0, 0);
        proceeds.shown = kHidden;
        // The note is for unlisted companies, eligible or not. For one that is not eligible it
        // stands without the captions and the stepper hidden above.
        texts.note.shown = listed ? kHidden : kShown;
        portrait.anim.frame = 2;
        for (Widget* w : std::initializer_list<Widget*>{&stockCaption, &stockPercentCaption,
                                                        &stockStepper, &stockHoldingCaption,
                                                        &stockHolding, &proceedsCaption, &proceeds})
            panel.AddWidget(w);
        command = kStockConfirm;
        break;
    }
    default: return;
    }
    for (Widget* w : std::initializer_list<Widget*>{&portrait, &confirm, &cancel})
        panel.AddWidget(w);
    // Confirm starts hidden in every form and appears once there is something to book: an accepted
    // loan amount, or a percentage of at least 1. Its command is set per form because the three
    // forms share the one button.
    confirm.shown = kHidden;
    confirm.SetCommand(command, 0, 0, 0);
    panel.BuildLists();
    panel.SlideIn();
    // The open form's button stays visible but inert, and the other two are disabled, so a second
    // form is not opened over this one. CloseForm undoes both.
    for (i32 i = 0; i < kFormCount; ++i) {
        Button& b = panel.buttons[i];
        if (i == form) b.shown = kShownInert;
        else b.state = kStateDisabled;
    }
}

// Both fields are restored on all the form buttons, since OpenForm changes one field on the open
// form's button and the other on the rest. This way it need not know which form was open.
void FinaScreen::CloseForm() {
    InterPanel& panel = g_interPanel;
    for (i32 i = 0; i < kFormCount; ++i) {
        panel.buttons[i].shown = kShown;
        panel.buttons[i].state = kStateNormal;
    }
    panel.SlideOut();
}

// Checks the typed amount and previews the loan without touching the company. The market quotes a
// rate first, because a refused rate is one of the grounds for rejection, along with the credit
// limit, the smallest and largest loan and the number of loans. On success the amount and rate are
// kept for TakeTheLoan; on failure the refusal text replaces them and confirm is hidden.
void FinaScreen::TestLoanAmount() {
    Company* company = OwnCompany();
    if (!company) return;
    FinanceMarket& market = g_financeMarket;
    const std::int64_t amount = DigitsValue(amountField.GetValue());
    const f32 asked = static_cast<f32>(amount);
    market.QuoteLoanRate(asked, g_ownSlot.companyCopy, g_companies);
    // The amount is compared whole: no f32 rounding lets 10,000,000,001 pass as ten billion.
    const bool accepted = static_cast<double>(amount) <= static_cast<double>(market.creditLimit) &&
                          market.quotedRate != FinanceMarket::kRefusedRate && amount >= kMinLoan &&
                          amount <= kMaxLoan && company->loanCount < kMaxLoans;
    loanAccepted = accepted;
    if (!accepted) {
        rate.shown = kHidden;
        SetLabelText(message, refusal);
        confirm.shown = kHidden;
        return;
    }
    // Kept as the whole number typed, so TakeTheLoan can compare it exactly with the field's
    // digits.
    acceptedAmount = amount;
    acceptedRate = market.quotedRate;
    SetLabelAmount(rate, market.quotedRate, 0, 2);
    rate.shown = kShown;
    SetLabelText(message, " ");
    confirm.shown = kShown;
    // The debt as the loan books it, interest included, and its instalment over 24 months.
    const f32 total = asked * (1.0f + market.quotedRate * 0.01f);
    // For 100,000 at 12 %, the debt shown grows by 112,000 and the monthly instalments by about
    // 4,667. Only the labels change here.
    SetLabelAmount(debt, company->debt + total, 0, 0);
    SetLabelAmount(instalments, total * kInstalmentFactor + company->monthlyInstalments, 0, 0);
}

void FinaScreen::TakeTheLoan() {
    Company* company = OwnCompany();
    // Digits edited since the test book nothing: the test their validation posted decides.
    if (!company || !loanAccepted || DigitsValue(amountField.GetValue()) != acceptedAmount) return;
    FinanceMarket& market = g_financeMarket;
    // The quote is a field of the shared market, so the rate shown at the test is put back before
    // the loan is booked.
    market.quotedRate = acceptedRate;
    // The last argument is a percentage to sell, 0 for a plain loan. SellToInvestors makes the
    // same call with no amount and a percentage instead. A refusal leaves the form open with its
    // message.
    if (!market.TakeLoan(g_companies, g_ownSlot.companyCopy, static_cast<f32>(acceptedAmount), 0)) {
        loanAccepted = false;
        rate.shown = kHidden;
        SetLabelText(message, refusal);
        confirm.shown = kHidden;
        return;
    }
    loanAccepted = false;
    PlayEffectSound(kEffectChannel, kEffectConfirm);
    CloseForm();
}

// Moves the percentage for sale and the holding in opposite directions, then previews the price.
// With a holding of 70 and 20 % on offer, a repeat step of 4 from 18 would reach 22, so it stops
// at 20 sold and 50 held. A repeat to the left from 2 would reach -2, so it returns to 0 sold and
// 70 held.
void FinaScreen::StepInvestors(const UiEvent& event) {
    Company* company = OwnCompany();
    if (!company) return;
    const FinanceMarket& market = g_financeMarket;
    const i32 own = g_ownSlot.companyCopy;
    const i32 step = StepOf(event);
    const i32 v = investorsStepper.value + step;
    const i32 max = OfferedPercent(market.offerFraction[own]);
    const i32 holding = TruncToI32(company->holdingPercent);
    if (v < 0) {
        investorsStepper.SetValue(0, 0);
        investorsHolding.SetValue(holding, 0);
    } else if (v > max && step > 0) {
        investorsStepper.SetValue(max, 0);
        investorsHolding.SetValue(holding - max, 0);
    } else {
        investorsStepper.SetValue(v, 0);
        investorsHolding.SetValue(investorsHolding.value - step, 0);
    }
    const i32 p = investorsStepper.value;
    const f32 fraction = market.offerFraction[own];
    // Written as a negation so that a fraction that is not a number is caught as well as zero,
    // before the division below.
    if (p < 1 || !(fraction > 0.0f)) {
        confirm.shown = kHidden;
        SetLabelText(investorsAmount, " ");
        return;
    }
    confirm.shown = kShown;
    // The offer's value covers the whole fraction, so dividing gives the value of 100 %: 400,000
    // for 0.2 means 2,000,000, and 5 % of that is 100,000.
    SetLabelAmount(investorsAmount, market.offerValue[own] / fraction * static_cast<f32>(p) * 0.01f,
                   0, 0);
}

void FinaScreen::SellToInvestors() {
    const i32 p = investorsStepper.value;
    if (!OwnCompany() || p < 1) return;
    // A refused sale returns without a sound and leaves the form open.
    if (!g_financeMarket.TakeLoan(g_companies, g_ownSlot.companyCopy, 0.0f, p)) return;
    PlayEffectSound(kEffectChannel, kEffectConfirm);
    CloseForm();
}

// Works like StepInvestors, but the limit is the holding itself and not an offer. With 60 % held
// and 57 chosen, a repeat step of 4 would leave -1, so it stops at 59 sold and 1 held.
void FinaScreen::StepStock(const UiEvent& event) {
    Company* company = OwnCompany();
    if (!company) return;
    const i32 step = StepOf(event);
    const i32 v = stockStepper.value + step;
    const i32 holding = TruncToI32(company->holdingPercent);
    if (v < 0 && step < 0) {
        stockStepper.SetValue(0, 0);
        stockHolding.SetValue(holding, 0);
    } else if (stockHolding.value - step < 1 && step > 0) {
        // At least 1 % stays held.
        stockStepper.SetValue(holding - 1, 0);
        stockHolding.SetValue(1, 0);
    } else {
        stockStepper.SetValue(v, 0);
        stockHolding.SetValue(stockHolding.value - step, 0);
    }
    const i32 p = stockStepper.value;
    if (p < 1) {
        confirm.shown = kHidden;
        proceeds.shown = kHidden;
        return;
    }
    confirm.shown = kShown;
    // The gross proceeds in thousands: 2,000,000 shares x p % x the share price / 1,000.
    SetLabelAmount(proceeds,
                   static_cast<f32>(p) * g_financeMarket.sharePrice[g_ownSlot.companyCopy] * 20.0f,
                   0, 1);
    proceeds.shown = kShown;
}

void FinaScreen::SellOnStockMarket() {
    Company* company = OwnCompany();
    const i32 p = stockStepper.value;
    if (!company || p < 1) return;
    PlayEffectSound(kEffectChannel, kEffectConfirm);
    CloseForm();
    FinanceMarket& market = g_financeMarket;
    // A company already listed sells shares; one that is not goes through its first issue, which
    // also takes the current month count.
    if (company->listed) market.SellShares(g_companies, g_ownSlot.companyCopy, static_cast<f32>(p));
    else
        market.IssueShares(g_companies, g_ownSlot.companyCopy, static_cast<f32>(p),
                           g_game.GetMonthCount());
}
