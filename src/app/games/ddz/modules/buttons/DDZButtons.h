#pragma once
// The landlord table's button groups as the model shows and hides them. For now it keeps what it was
// asked, in order, as lines ("showCallButtons true"), and the flags the model reads; the groups' nodes,
// their enabling rules and the automatic actions come with the buttons themselves.
#include <string>
#include <vector>

class DDZButtons {
public:
    // Send Ready by itself whenever the wait group shows, until the next deal.
    bool autoReady = false;

    void showWaitButtons(bool show);
    void showShowdownButtons(bool show);
    void showCallButtons(bool show);
    void showPlayButtons(bool show);
    void showShowdownPlayButtons(bool show);
    void showRobotButtons(bool show);
    void reset();
    void hideAllButtons();

    // What was asked so far.
    std::vector<std::string> calls;

private:
    void record(const std::string& call, bool flag) { calls.push_back(call + (flag ? " true" : " false")); }
};
