// disktool plan PROFILE [--main C:\DIR]: loads an install profile with the setup's own readers,
// resolves the destinations with destination 0 at the main directory, selects install type 2 and
// shows what an install would do.
#include <cstdio>
#include <string>

#include "disktool/commands.h"
#include "disktool/error_text.h"
#include "disktool/profile_tables.h"
#include "errors/setup_exceptions.h"

namespace {

std::string DestinationText(const DestinationMap& map, int id) {
    // Tested before the lookup, because this id stands for "not copied" and not for an entry of
    // the map.
    if (id == DestinationMap::kNotInstalledId) return "not copied";
    const Destination* d = map.Lookup(static_cast<std::int16_t>(id));
    // A bad id is shown in the listing instead of stopping it, so the rest of the profile can
    // still be read.
    if (!d) return std::to_string(id) + " (no such destination)";
    return std::to_string(id) + " " + d->GetPath();
}

const char* KindText(std::int32_t kind) {
    if (kind == SourceFile::kPlainFile) return "plain";
    if (kind == SourceFile::kArchive) return "archive";
    return "other";
}

// Expects tables that went through Load and Resolve: the directories and the selected marks shown
// here are results of Resolve.
void Print(const ProfileTables& t, const InstallPath& profile) {
    std::printf("Profile: %s\n", static_cast<const char*>(profile));

    std::printf("\nDestinations (id, directory, relative directory, parent):\n");
    for (const auto& d : t.destinations) {
        std::printf("  %6d  %-40s  %-20s  ", d->GetId(), d->GetPath(), d->GetRelative().c_str());
        if (d->HasParent())
            std::printf("below %d\n", d->GetParentId());
        else
            std::printf("no parent\n");
    }

    std::printf("\nGroups (name, type flags 1 2 3, install type 2):\n");
    // The three flags are what the profile declares; the last column is what selecting install
    // type 2 made of them.
    for (const auto& g : t.groups)
        std::printf("  %-20s  %d %d %d  %s\n", PrintableName(g->name).c_str(), g->type1 ? 1 : 0,
                    g->type2 ? 1 : 0, g->type3 ? 1 : 0, g->selected ? "selected" : "not selected");

    std::printf("\nTargets (key, title, icon, hot key, minimized, arguments):\n");
    for (const auto& entry : t.targets) {
        const Target& target = *entry.target;
        // Prints "icon 3 of X.ICO" when the target names an icon file and just "icon 3" when it
        // does not, as both texts are then empty.
        std::printf("  %-16s  \"%s\"  icon %d%s%s  ", PrintableName(entry.key).c_str(),
                    target.itemTitle.c_str(), target.iconIndex,
                    target.iconFile.empty() ? "" : " of ", target.iconFile.c_str());
        // -1 means that the target has no hot key.
        if (target.hotKey == -1)
            std::printf("no hot key");
        else
            std::printf("hot key %d", target.hotKey);
        std::printf("  %s  \"%s\"\n", target.minimized ? "minimized" : "normal",
                    target.arguments.c_str());
    }

    std::printf(
        "\nSource files in copy order (diskette, continues, kind, size, destination, "
        "group):\n");
    for (const auto& f : t.sourceFiles) {
        std::string disk = "disk " + std::to_string(f->disketteNumber);
        const std::string* label = t.diskettes.GetLabel(f->disketteNumber);
        // The label is null or empty when there is none to show; otherwise the column reads like
        // "disk 2 'Label'".
        if (label && !label->empty()) disk += " '" + *label + "'";
        // An archive's record has no destination of its own to show, since its members carry
        // theirs.
        std::string where = f->kind == SourceFile::kPlainFile
                                ? DestinationText(t.destinations, f->destinationId)
                                : std::string("members' own");
        std::printf("  %-14s  %-22s  %-9s  %-7s  %10ld  %s  %s%s\n", PrintableName(f->name).c_str(),
                    disk.c_str(), f->continues ? "continues" : "-", KindText(f->kind),
                    static_cast<long>(f->size), where.c_str(),
                    f->group ? PrintableName(f->group->name).c_str() : "(no group)",
                    f->IsSelected() ? "" : " (not selected)");
    }
    std::printf("\nProgress total: %lu bytes\n",
                static_cast<unsigned long>(t.sourceFiles.GetProgressTotal()));
}

}  // namespace

int RunPlan(const ParsedArguments& arguments) {
    std::string mainDir = arguments.Text("--main");
    // Kept apart from the text, so that an empty --main is still passed on as given. Without the
    // option, Resolve gets null and takes the profile's own directory.
    bool haveMain = arguments.Has("--main");
    InstallPath profile = ProfilePathFor(arguments.Operand(0));
    ProfileTables tables;
    try {
        // Resolve works on the destinations and groups that Load reads, so the order is fixed.
        tables.Load(profile);
        tables.Resolve(haveMain ? &mainDir : nullptr);
    } catch (CException* e) {
        // The exception is thrown as a pointer and must be freed; `e` is not valid after this
        // call.
        std::fprintf(stderr, "disktool: %s\n", DescribeAndDelete(e).c_str());
        return 1;
    }
    // Reached after both steps succeeded, so a failing profile prints no partial listing.
    Print(tables, profile);
    return 0;
}
