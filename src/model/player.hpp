// One participant of the hot-seat game: cash, a debt to the bank, a seat
// number and the gifts of money received from other players. A player owns
// no units itself: its holdings are the units whose owner is its number,
// which the game keeps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/output.hpp"

namespace rerizev {

// One gift of money received: the amount and the giver's seat number.
struct Sponsorship {
  std::uint32_t amount;
  std::uint32_t sponsor;
};

class Player {
 public:
  // Debt 0, no sponsors; money is set when the game starts.
  Player(std::string name, std::uint32_t number);

  const std::string& name() const { return name_; }
  // The seat number, ". " and the name, as every list shows the player.
  const std::string& label() const { return label_; }
  std::uint32_t money() const { return money_; }
  std::uint32_t debt() const { return debt_; }
  std::uint32_t number() const { return number_; }
  // The seat number given at registration: unlike number(), it stays when
  // players ahead leave, so it tells whose turn it is for the whole game.
  std::uint32_t id() const { return id_; }
  const std::vector<Sponsorship>& sponsors() const { return sponsors_; }

  void setMoney(std::uint32_t money) { money_ = money; }
  // A new seat after another player has left; the label follows the number
  // so that every list shows the number that selects this player.
  void setNumber(std::uint32_t number);

  void addMoney(std::uint32_t amount);
  // Pays from cash; what the cash cannot cover becomes debt.
  void pay(std::uint32_t amount);
  // Cash and debt both grow by the amount.
  void borrow(std::uint32_t amount);
  // The debt shrinks by the amount; any excess goes to cash.
  void reduceDebt(std::uint32_t amount);
  // debt × (1 + rate / 100) in double precision, truncated; saturates at the
  // largest 32-bit value instead of wrapping.
  void addInterest(std::uint32_t ratePercent);

  // Pays the amount once for each of `units` units: the same as that many
  // calls of pay, in constant time.
  void payPerUnit(std::uint32_t amount, std::uint32_t units);
  // Holdings value + money − debt, wrapping in 32 bits and read as signed.
  std::int32_t netWorth(std::uint32_t holdingsValue) const;
  bool hasWon(std::uint32_t winningSum) const;

  // Appends the gift and adds it to the money.
  void receiveSponsorship(std::uint32_t amount, std::uint32_t giver);
  bool hasSponsors() const { return !sponsors_.empty(); }
  // Folds every giver's gifts into its first record, keeping the order of
  // first giving. The list stays merged.
  void mergeSponsors();
  // One line per giver, in seat order: four spaces, label, " (", amount, " e)".
  void printSponsorList(Output& out, const std::vector<Player>& players);
  // The givers' names in seat order as one running sentence, no line end.
  void printSponsorNames(Output& out, const std::vector<Player>& players);
  // Every distinct giver receives the amount once.
  void rewardSponsors(std::uint32_t amount, std::vector<Player>& players);
  // The player in `seat` has left: its gifts are dropped and the givers
  // behind it move one number down with their seats.
  void forgetSponsor(std::uint32_t seat);

 private:
  void sortSponsors();

  std::string name_;
  std::string label_;
  std::uint32_t money_ = 0;
  std::uint32_t debt_ = 0;
  std::uint32_t number_;
  std::uint32_t id_;
  std::vector<Sponsorship> sponsors_;
};

}  // namespace rerizev
