#pragma once
// The bot's steps on the overlays (--autoplay): it closes the panels and the
// postcard once they wait, closes the collection, and otherwise holds still
// while an overlay is up so that nothing under it gets pressed.
namespace PanelBot {
void Register();
}
