// Panel history.
#include "ui/UIHistoryManager.h"

namespace vantorra::ui {

void UIHistoryManager::Awake() {
    UIBase::Awake();
    UpdateObjectSets();
    if (UIBase* entry = defaultEntry.Get()) entry->Show();
}

// With default entry D, Next(A) hides D and Next(B) hides A; Back() then returns to A, and a
// second Back() to D. The old top must be hidden before the push, while back() still refers to it.
void UIHistoryManager::Next(UIBase* ui) {
    if (ui == nullptr) return;
    if (!shownUis_.empty()) {
        if (UIBase* top = shownUis_.back().Get()) top->Hide();
    } else if (UIBase* entry = defaultEntry.Get()) {
        entry->Hide();
    }
    shownUis_.emplace_back(ui);
    ui->Show();
    UpdateObjectSets();
}

void UIHistoryManager::Back() {
    if (!shownUis_.empty()) {
        // Read before the pop removes the entry. A panel destroyed meanwhile yields null: its
        // entry still goes, with nothing to hide.
        UIBase* popped = shownUis_.back().Get();
        shownUis_.pop_back();
        if (popped != nullptr) popped->Hide();
    }
    if (!shownUis_.empty()) {
        if (UIBase* top = shownUis_.back().Get()) top->Show();
    } else if (UIBase* entry = defaultEntry.Get()) {
        // Also reached when the history was already empty, where Back() just shows the default
        // entry again.
        entry->Show();
    }
    UpdateObjectSets();
}

void UIHistoryManager::UpdateObjectSets() {
    const bool atDefault = shownUis_.empty();
    for (const auto& object : showingObjectsWhenStayAtDefaultEntry) {
        if (object) object->SetActive(atDefault);
    }
    for (const auto& object : hiddingObjectsWhenStayAtDefaultEntry) {
        if (object) object->SetActive(!atDefault);
    }
}

}  // namespace vantorra::ui
