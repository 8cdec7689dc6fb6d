/*
 * One table drives all the settings: each row joins a key to a function that checks and stores a
 * text value and another that turns the stored value back into text. The lookup, apply and
 * describe_safe all pass this table to the platform helpers, so a new setting needs one row here
 * and its field in Ajustes.
 */
#include "core/ajustes.h"

#include "platform/host/settings_values.h"

namespace core {
namespace {
namespace values = platform::settings_values;
using platform::SettingsError;
using values::take;
using values::take_text;

// Each row names its key twice, first as the row's key and again for the setter's error text; keep
// the two the same.
const platform::SettingField<Ajustes> kCampos[] = {
    {"production_server",
     [](Ajustes& a, std::string_view v) { return take("production_server", values::server_address(v, kProductionPort), a.production_server); },
     [](const Ajustes& a) { return a.production_server.authority(); }},
    {"video_server",
     [](Ajustes& a, std::string_view v) { return take("video_server", values::server_address(v, kVideoPort), a.video_server); },
     [](const Ajustes& a) { return a.video_server.authority(); }},
    {"probe_address",
     [](Ajustes& a, std::string_view v) { return take_text("probe_address", v, values::is_https_address(v), "an https:// address", a.probe_address); },
     [](const Ajustes& a) { return a.probe_address; }},
    {"recovery_site",
     [](Ajustes& a, std::string_view v) { return take_text("recovery_site", v, !v.empty(), "an address", a.recovery_site); },
     [](const Ajustes& a) { return a.recovery_site; }},
    {"platform_site",
     [](Ajustes& a, std::string_view v) { return take_text("platform_site", v, !v.empty(), "an address", a.platform_site); },
     [](const Ajustes& a) { return a.platform_site; }},
    {"select_key",
     [](Ajustes& a, std::string_view v) -> SettingsError {
       // The refusal does not echo the value: a key with one wrong letter is still a secret.
       if (!values::is_select_key(v)) return values::invalid("select_key", "must be 50 letters and digits");
       // Reached only after the check, so a refused value leaves the previous key in place. The
       // view is copied because it does not own its characters.
       a.select_key = std::string(v);
       // An empty SettingsError means the value was accepted.
       return std::nullopt;
     },
     [](const Ajustes&) { return std::string("(redacted)"); }},
    {"video_stall_seconds",
     [](Ajustes& a, std::string_view v) { return take("video_stall_seconds", values::whole_seconds(v), a.video_stall_seconds); },
     [](const Ajustes& a) { return std::to_string(a.video_stall_seconds); }},
};

}  // namespace

bool Ajustes::knows(std::string_view key) { return platform::has_setting<Ajustes>(kCampos, key); }

SettingsError Ajustes::apply(std::string_view key, std::string_view value) {
  return platform::apply_setting<Ajustes>(*this, kCampos, key, value);
}

// The select_key row returns a fixed text instead of its value; another secret setting would need
// a getter like it, since the other rows return what is stored.
std::string Ajustes::describe_safe() const { return platform::describe_settings<Ajustes>(*this, kCampos); }

}  // namespace core
