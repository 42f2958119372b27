/*
 * Builds message entries and searches tables of them in declared order, the first match winning.
 * The fields a factory leaves unset matter: they decide which lookup can find the entry.
 */
#include "app/core/MessageEntry.h"

#include <algorithm>

MessageEntry MessageEntry::request(std::string name, int mainCmd, int subCmd, std::string package,
                                   std::string filePath, const MessageEntry* reply) {
    MessageEntry entry;
    entry.name = std::move(name);
    entry.mainCommand = mainCmd;
    entry.subCommand = subCmd;
    entry.package = std::move(package);
    entry.filePath = std::move(filePath);
    // Just the address is kept, so the reply entry must outlive this one and stay where it is.
    entry.callback = reply;
    return entry;
}

MessageEntry MessageEntry::push(std::string name, int mainCmd, int subCmd, const MessageEntry* reply) {
    return request(std::move(name), mainCmd, subCmd, "", "", reply);
}

// The command pair stays unset, which keeps the entry out of searches by pair.
MessageEntry MessageEntry::reply(std::string name, std::string package, std::string filePath) {
    MessageEntry entry;
    entry.name = std::move(name);
    entry.package = std::move(package);
    entry.filePath = std::move(filePath);
    return entry;
}

MessageEntry MessageEntry::bare(int mainCmd, int subCmd) {
    MessageEntry entry;
    entry.mainCommand = mainCmd;
    entry.subCommand = subCmd;
    return entry;
}

MessageEntry* MessageTable::find(int mainCmd, int subCmd) const {
    auto found = std::find_if(entries_.begin(), entries_.end(), [&](const MessageEntry* entry) {
        // An empty optional never equals an int, so entries without a pair drop out here with no
        // separate check.
        return entry->mainCommand == mainCmd && entry->subCommand == subCmd;
    });
    return found == entries_.end() ? nullptr : *found;
}

MessageEntry* MessageTable::find(std::string_view name) const {
    // Compares names alone, so reply entries can be found this way as well.
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const MessageEntry* entry) { return entry->name == name; });
    return found == entries_.end() ? nullptr : *found;
}

bool MessageTable::holdsMain(int mainCmd) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const MessageEntry* entry) { return entry->mainCommand == mainCmd; });
}
