// DumpRegistry: the writers, in the order they were added.
#include "automation/DumpRegistry.h"

#include <algorithm>
#include <vector>

namespace {

// The list lives inside a function so that it is built on first use. A writer registered while
// another file's statics are being set up then finds it ready, whatever the order. The other three
// lists do the same.
std::vector<DumpRegistry::Writer>& actorWriters() {
    static std::vector<DumpRegistry::Writer> writers;
    return writers;
}

std::vector<DumpRegistry::Writer>& mainRoleWriters() {
    static std::vector<DumpRegistry::Writer> writers;
    return writers;
}

std::vector<DumpRegistry::Writer>& sceneWriters() {
    static std::vector<DumpRegistry::Writer> writers;
    return writers;
}

struct BattleWriter {
    DumpRegistry::Writer write;
    std::string section; ///< the one field it writes; empty: any
};

std::vector<BattleWriter>& battleWriters() {
    static std::vector<BattleWriter> writers;
    return writers;
}
} // namespace

void DumpRegistry::addActorFields(Writer writer) {
    actorWriters().push_back(std::move(writer));
}
void DumpRegistry::addMainRoleFields(Writer writer) {
    mainRoleWriters().push_back(std::move(writer));
}
void DumpRegistry::addBattleFields(Writer writer, std::string section) {
    battleWriters().push_back({std::move(writer), std::move(section)});
}

// An empty section is refused first; otherwise it would match the writers that named no section,
// which promise no particular field.
bool DumpRegistry::writesBattleSection(std::string_view section) {
    if (section.empty()) return false;
    return std::any_of(battleWriters().begin(), battleWriters().end(),
                       [section](const BattleWriter& writer) { return writer.section == section; });
}

void DumpRegistry::addSceneFields(Writer writer) {
    sceneWriters().push_back(std::move(writer));
}

// Writers share one `fields` object and run in the order of registration, so when two set the same
// key the later value stays.
void DumpRegistry::writeActor(const engine::Node& node, DumpValue& fields) {
    for (const Writer& writer : actorWriters()) writer(node, fields);
}

void DumpRegistry::writeMainRole(const engine::Node& node, DumpValue& fields) {
    for (const Writer& writer : mainRoleWriters()) writer(node, fields);
}

void DumpRegistry::writeScene(const engine::Node& node, DumpValue& fields) {
    for (const Writer& writer : sceneWriters()) writer(node, fields);
}

// A writer without a section runs on each call, because it might add the field asked for. Asking
// for "a" skips only writers registered for another name, such as "b"; an empty `section` runs
// them all.
void DumpRegistry::writeBattle(const engine::Node& node, DumpValue& fields, std::string_view section) {
    for (const BattleWriter& writer : battleWriters())
        if (section.empty() || writer.section.empty() || writer.section == section) writer.write(node, fields);
}

void DumpRegistry::clear() {
    actorWriters().clear();
    mainRoleWriters().clear();
    sceneWriters().clear();
    battleWriters().clear();
}
