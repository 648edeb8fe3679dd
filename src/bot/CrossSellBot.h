#pragma once
// The bot's step on the full-screen promotion (--autoplay): it taps the close
// button once the picture has popped in, as a player does, and holds still
// until the view has gone so that nothing under it is played.
namespace CrossSellBot {
void Register();
}
