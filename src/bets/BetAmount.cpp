#include "bets/BetAmount.h"

#include "bets/BetAmountAntiCancel.h"
#include "bets/BetAmountCancel.h"
#include "bets/BetAmountDouble.h"
#include "bets/BetAmountFlat.h"
#include "bets/BetAmountLevel.h"
#include "contracts/BaseStrategy.h"

namespace zavuv {

const std::vector<BuiltInChoice<CommonBet>>& BetAmount::BuiltIns() const {
  static const std::vector<BuiltInChoice<CommonBet>> items = {
      {"一般級數變動的注碼法", "level", &MakeChoice<BetAmountLevel, CommonBet>},
      {"平注", "flat", &MakeChoice<BetAmountFlat, CommonBet>},
      {"消數纜", "cancel", &MakeChoice<BetAmountCancel, CommonBet>},
      {"反消數纜", "anti-cancel", &MakeChoice<BetAmountAntiCancel, CommonBet>},
      {"孖寶纜", "double", &MakeChoice<BetAmountDouble, CommonBet>}};
  return items;
}

std::int32_t BetAmount::GetBetAmount(BaseStrategy& strategy) {
  if (PubDirect direct = DirectFor(getBetAmount_, strategy))
    return reinterpret_cast<DirectGetBetAmount>(direct)(*CurrentComponent(), strategy);
  return ResultInt(Forward(getBetAmount_, {PubValue(static_cast<Published*>(&strategy))}));
}

const PublishedClass& BetAmount::StaticClass() {
  static PublishedClass info("BetAmount", &BetSelector::StaticClass());
  static const bool published =
      (PublishBetOverrides<BetAmount>(info, {.GetBetAmount = true}), true);
  (void)published;
  return info;
}

}  // namespace zavuv
