#pragma once
// The menu scenes: the start scene, the main menu, both shops and the
// information page, and any other screen of buttons.
#include "bot/Strategy.h"

namespace bot {

// A screen the bot has no plan for: it taps a way on after a while.
class ButtonsStrategy : public Strategy {
public:
    void act(host::Game& g, Finger& f, host::Random& r, Road& road) override;

protected:
    // Fills the plan on entry and whenever it has run out.
    virtual void plan(host::Game& g, host::Random& r, Road& road);
    Plan plan_;
    int idle_ = 0;
    bool planned_ = false;
};

class IntroStrategy final : public ButtonsStrategy {
    void plan(host::Game& g, host::Random& r, Road& road) override;
};

class MainMenuStrategy final : public ButtonsStrategy {
    void plan(host::Game& g, host::Random& r, Road& road) override;
};

class ShopStrategy final : public ButtonsStrategy {
public:
    void act(host::Game& g, Finger& f, host::Random& r, Road& road) override;

private:
    void plan(host::Game& g, host::Random& r, Road& road) override;
    int checkIn_ = -1;  // frames until the last buy tap's outcome shows
};

class SkinShopStrategy final : public ButtonsStrategy {
public:
    void act(host::Game& g, Finger& f, host::Random& r, Road& road) override;

private:
    void plan(host::Game& g, host::Random& r, Road& road) override;
};

class InformationStrategy final : public ButtonsStrategy {
    void plan(host::Game& g, host::Random& r, Road& road) override;
};

}  // namespace bot
