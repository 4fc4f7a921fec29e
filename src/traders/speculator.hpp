// The computer traders' own strategy: buy what sits low in its price range,
// read the newspaper to move the prices while holding it, sell what has
// risen, keep clear of debt.
#pragma once

#include "traders/strategy.hpp"

namespace rerizev {

class Speculator final : public Strategy {
 public:
  std::string answer(const Question& question, const TraderView& view) override;
};

}  // namespace rerizev
