// The run time's file layer and module table, made when a program first needs them.

#include "platform/rt/errors.h"
#include "platform/rt/files.h"
#include "platform/rt/module.h"
#include "platform/rt/runtime.h"

namespace rt {

Files& Runtime::files() {
    if (!files_) files_ = {new Files(*this), [](Files* f) { delete f; }};
    return *files_;
}

Modules& Runtime::modules() {
    if (!modules_) {
        modules_ = {new Modules(*this), [](Modules* m) { delete m; }};
        modules_->set_alias_access({
            [this] { return aliases(); },
            [this] { set_aliases({}); },
            [this](Modules::AliasPair p) {
                // The pair goes at the end of a copied list, with no search for an earlier pair of
                // the same key, and the whole list is then put back.
                auto pairs = aliases();
                pairs.push_back(p);
                set_aliases(std::move(pairs));
                return true;
            },
        });
        modules_->set_shutdown([this] {
            // Tests the pointer itself, since files() would build a file layer only to close it.
            if (files_) files_->close_all();
            close_all_windows();
        });
    }
    return *modules_;
}

std::string Runtime::error() const { return error_text(errorcode()); }

// Builds the file layer if nothing has yet.
void Runtime::set_file_wait(int seconds) { files().set_file_wait(seconds); }

}  // namespace rt
