#pragma once
// The bot's step on a shown advert (--autoplay): it taps the page's close
// button once there is one, as a player does, and holds still until the page
// has gone so that nothing under it is played.
namespace AdBot {
void Register();
}
