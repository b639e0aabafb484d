#include "strategy/AdditionalSetup.h"

#include "strategy/AdditionalSetupContinuousWin.h"
#include "strategy/AdditionalSetupGroup.h"
#include "strategy/AdditionalSetupStartBet.h"
#include "strategy/AdditionalSetupTakeProfitStopLoss.h"
#include "strategy/Strategy.h"

namespace zavuv {

const std::vector<BuiltInChoice<CommonAdditionalSetup>>& AdditionalSetup::BuiltIns() {
  using C = CommonAdditionalSetup;
  static const std::vector<BuiltInChoice<C>> items = {
      {"每靴入路設定", "start-bet", &MakeChoice<AdditionalSetupStartBet, C>},
      {"風險管理", "risk", &MakeChoice<AdditionalSetupTakeProfitStopLoss, C>},
      {"以數局為一組分析", "group", &MakeChoice<AdditionalSetupGroup, C>},
      {"連羸的附加設定", "continuous-win", &MakeChoice<AdditionalSetupContinuousWin, C>}};
  return items;
}

AdditionalSetup::~AdditionalSetup() = default;

void AdditionalSetup::Prepare() {
  if (CommonAdditionalSetup* c = CurrentSetup()) c->Prepare();
}
void AdditionalSetup::NewShoe(Strategy& s) {
  if (CommonAdditionalSetup* c = CurrentSetup()) c->NewShoe(s);
}
void AdditionalSetup::BeforeAnalysisGame(Strategy& s) {
  if (CommonAdditionalSetup* c = CurrentSetup()) c->BeforeAnalysisGame(s);
}
void AdditionalSetup::AfterGetBet(Strategy& s) {
  if (CommonAdditionalSetup* c = CurrentSetup()) c->AfterGetBet(s);
}
void AdditionalSetup::AfterGetBetAmount(Strategy& s) {
  if (CommonAdditionalSetup* c = CurrentSetup()) c->AfterGetBetAmount(s);
}
void AdditionalSetup::AfterCalProfit(Strategy& s) {
  if (CommonAdditionalSetup* c = CurrentSetup()) c->AfterCalProfit(s);
}
void AdditionalSetup::AfterMakeRecord(Strategy& s) {
  if (CommonAdditionalSetup* c = CurrentSetup()) c->AfterMakeRecord(s);
}

const PublishedClass& AdditionalSetup::StaticClass() {
  static const PublishedClass info("AdditionalSetup", &CommonAdditionalSetup::StaticClass());
  return info;
}

// ---- 每靴入路設定 ----

void AdditionalSetupStartBet::AfterGetBet(Strategy& strategy) {
  if (Entered) return;
  VirtualBet = strategy.Bet;
  strategy.Bet = ' ';
}

void AdditionalSetupStartBet::AfterCalProfit(Strategy& strategy) {
  if (!Entered) Entered = VirtualBet != ' ' && VirtualBet == strategy.GameResult;
}

const PublishedClass& AdditionalSetupStartBet::StaticClass() {
  static const PublishedClass info("AdditionalSetupStartBet", &CommonAdditionalSetup::StaticClass());
  return info;
}

// ---- 風險管理 ----

void AdditionalSetupTakeProfitStopLoss::Prepare() {
  ShoeProfit = HighProfit = LowProfit = 0;
  Stopped = false;
}

void AdditionalSetupTakeProfitStopLoss::NewShoe(Strategy& strategy) {
  if (RadioGroupApply != kEachShoe) return;
  ShoeProfit = HighProfit = LowProfit = 0;
  if (Stopped) {
    Stopped = false;
    strategy.Resume();
  }
}

void AdditionalSetupTakeProfitStopLoss::AfterCalProfit(Strategy& strategy) {
  if (Stopped) return;
  ShoeProfit += strategy.GameProfit;
  if (ShoeProfit > HighProfit) HighProfit = ShoeProfit;
  if (ShoeProfit < LowProfit) LowProfit = ShoeProfit;
  bool stop = (TakeProfit != 0 && ShoeProfit >= TakeProfit) || (StopLoss != 0 && ShoeProfit <= StopLoss) ||
              (Rise != 0 && ShoeProfit - LowProfit >= Rise) || (Fall != 0 && HighProfit - ShoeProfit >= Fall);
  if (!stop) return;
  Stopped = true;
  strategy.Suspend();
  if (RestartBetAmount) strategy.FrameBetAmount.Restart();
}

const SettingsDescription& AdditionalSetupTakeProfitStopLoss::Describe() const {
  using T = AdditionalSetupTakeProfitStopLoss;
  static const SettingsDescription d =
      SettingFields<T>()
          .Choice("apply", &T::RadioGroupApply, {"each-shoe", "whole"}, "風險管理應用範圍", "不明的 apply ",
                  " (each-shoe 或 whole)")
          .Integer("take_profit", &T::TakeProfit, 0, 10000000, "止賺管理")
          .Integer("stop_loss", &T::StopLoss, -10000000, 0, "止蝕管理")
          .Integer("rise", &T::Rise, 0, 10000000, "回升管理")
          .Integer("fall", &T::Fall, 0, 10000000, "回落管理")
          .Flag("restart_amount", &T::RestartBetAmount, "遇到以上停止下注情況後, 在下一靴便重新開始注碼法")
          .Done();
  return d;
}

const PublishedClass& AdditionalSetupTakeProfitStopLoss::StaticClass() {
  static const PublishedClass info("AdditionalSetupTakeProfitStopLoss", &CommonAdditionalSetup::StaticClass());
  return info;
}

// ---- 以數局為一組分析 ----

void AdditionalSetupGroup::BeforeAnalysisGame(Strategy& strategy) {
  if (GameCount < UnitNoOfGame) return;
  GameCount = 0;
  if (RestartBetMethod) strategy.FrameBetMethod.Restart();
  if (RestartBetAmount) strategy.FrameBetAmount.Restart();
  strategy.ClientDataSetAnalysis.AppendNull();
}

void AdditionalSetupGroup::AfterCalProfit(Strategy& strategy) {
  if (IncludeTie || strategy.GameResult != 'T') GameCount += 1;
}

const SettingsDescription& AdditionalSetupGroup::Describe() const {
  using T = AdditionalSetupGroup;
  static const SettingsDescription d =
      SettingFields<T>()
          .Integer("games", &T::UnitNoOfGame, 1, 20, "每一小組的局數")
          .Flag("include_tie", &T::IncludeTie, "局數的計算包括和")
          .Flag("restart_method", &T::RestartBetMethod, "每次完成上面所設局數後重設投注法")
          .Flag("restart_amount", &T::RestartBetAmount, "每次完成上面所設局數後重設注碼法")
          .Done();
  return d;
}

const PublishedClass& AdditionalSetupGroup::StaticClass() {
  static const PublishedClass info("AdditionalSetupGroup", &CommonAdditionalSetup::StaticClass());
  return info;
}

// ---- 連羸的附加設定 ----

void AdditionalSetupContinuousWin::NewShoe(Strategy& strategy) {
  if (strategy.BetAmountEach()) WinCount = 0;
}

void AdditionalSetupContinuousWin::AfterCalProfit(Strategy& strategy) {
  if (strategy.Bet == ' ' || strategy.GameResult == 'T') return;
  if (strategy.Bet == strategy.GameResult) {
    WinCount += 1;
    if (WinCount >= ConWin) {
      WinCount = 0;
      strategy.FrameBetAmount.Restart();
    }
  } else {
    WinCount = 0;
  }
}

const SettingsDescription& AdditionalSetupContinuousWin::Describe() const {
  static const SettingsDescription d =
      SettingFields<AdditionalSetupContinuousWin>()
          .Integer("wins", &AdditionalSetupContinuousWin::ConWin, 2, 20, "每連羸 n 局後便重新開始注碼法")
          .Done();
  return d;
}

const PublishedClass& AdditionalSetupContinuousWin::StaticClass() {
  static const PublishedClass info("AdditionalSetupContinuousWin", &CommonAdditionalSetup::StaticClass());
  return info;
}

}  // namespace zavuv
