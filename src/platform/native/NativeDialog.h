#pragma once
// The desktop stand-in's system dialog: a modal card on its own overlay
// canvas, over a dim backdrop that swallows every other press, with a title,
// a message and a row (or a column) of buttons. The first choice closes it and
// is reported once; a second press, or the back key, does nothing more.
#include "platform/scene/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class World;

struct NativeDialogDef {
    std::string title;
    std::string message;
    /// labels, left to right (top to bottom when stacked)
    std::vector<std::string> buttons;
    /// one button per line (the survey's five choices)
    bool stacked = false;
    /// the index of the chosen button, once
    std::function<void(int index)> onChoice;
};

class NativeDialog final : public Behaviour {
public:
    /// Sort order of the dialog canvases: over every game overlay.
    static constexpr int kSortOrder = 5000;

    /// Builds and shows a dialog as a root object of the world.
    static NativeDialog* Show(World& world, NativeDialogDef def);
    /// Dialogs open now, oldest first.
    static std::vector<NativeDialog*> OpenDialogs(const World& world);

    /// Presses a button from code; false when out of range or already closed.
    bool Choose(int index);
    const NativeDialogDef& Def() const { return m_def; }
    bool Closed() const { return m_closed; }

private:
    void Build();

    NativeDialogDef m_def;
    bool m_closed = false;
};

} // namespace eng
