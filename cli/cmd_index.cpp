// rptlink index DIR: the index.html of an output folder, made from the manifests that the
// shards of a convert wrote there, as one convert of all the reports makes it.
#include <cstdio>
#include <map>
#include <set>

#include "command.h"
#include "files.h"
#include "manifest.h"
#include "system.h"
#include "voice.h"

namespace rptlink::cli {

namespace {

class index_command : public command {
public:
    const char *name() const override { return "index"; }
    const char *summary() const override
    {
        return "Make the index.html of an output folder of convert from its manifests (after 'convert --shard "
               "K/N' jobs into it)";
    }
    void declare(CLI::App &app) override
    {
        app.add_option("FOLDER", folder_, "The output folder the shards converted into")->required();
    }
    int run() override
    {
        const std::vector<shard_manifest> manifests = read_manifests(folder_);
        if (manifests.empty())
            throw failure(exit_code::no_input, "no manifest of convert in " + in_quotes(folder_) +
                                                   ": convert reports into it first ('rptlink convert ... -o " +
                                                   folder_ + " --shard K/N')");
        // The shards of the latest run: the manifests of one number of shards (convert removes
        // those of other numbers).
        const int shards = manifests.front().shards;
        std::set<int> present;
        std::set<std::string> keys;
        std::vector<manifest_entry> entries;
        for (const shard_manifest &manifest : manifests) {
            if (manifest.shards != shards)
                continue;
            present.insert(manifest.shard);
            for (const manifest_entry &entry : manifest.entries)
                if (keys.insert(entry.key).second)
                    entries.push_back(entry);
        }
        for (int shard = 1; shard <= shards; ++shard)
            if (!present.count(shard))
                say_note("shard " + std::to_string(shard) + " of " + std::to_string(shards) +
                         " has written no manifest: its reports are not in the index");
        const std::string index = folder_ + "/index.html";
        const std::string page = index_of_entries(entries);
        if (text_of_file(index) != page)
            write_output(index, with_system_line_ends(page));
        if (current_verbosity() != verbosity::quiet)
            std::printf("%s in the index, from %s\n%s\n", counted(entries.size(), "report").c_str(),
                        counted(present.size(), "shard").c_str(), index.c_str());
        std::fflush(stdout);
        return present.size() == static_cast<std::size_t>(shards) ? exit_code::done : exit_code::failed;
    }

private:
    std::string folder_;
};

}  // namespace

std::unique_ptr<command> make_index_command() { return std::make_unique<index_command>(); }

}  // namespace rptlink::cli
