#include "padkit/browse/SamplePreviewer.h"

#include "common/player/AudioPlayer.h"

namespace padkit::browse
{
using common::player::AudioPlayer;

float SamplePreviewer::previewGain() { return std::pow (10.0f, 0.05f); }

namespace
{
    // Compared as text and never copy-assigned: the framework's URL
    // comparison and assignment pass a null pointer for empty post data,
    // which the sanitizer stops on.
    bool isCurrentFile (const AudioPlayer& player, const juce::File& file)
    {
        return file != juce::File() && player.getCurrentAudioFile().toString (true) == juce::URL (file).toString (true);
    }
} // namespace

void SamplePreviewer::loadAndPlay (const juce::File& file)
{
    auto* player = AudioPlayer::getInstance();

    if (! isCurrentFile (*player, file))
    {
        lastPreviewedFile = file;
        player->loadAudioResource (juce::URL (file), true);
        player->setGain (previewGain());
    }

    player->startOrStop (true);
}

bool SamplePreviewer::spaceKeyStateChanged (const juce::TreeView& tree)
{
    const auto down = juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::spaceKey);
    if (down == spaceDown)
        return false;

    spaceDown = down;
    if (! down)
        return true;

    auto* item = tree.getNumSelectedItems() > 0 ? tree.getSelectedItem (0) : nullptr;
    if (item == nullptr || item->mightContainSubItems())
        return true;

    // A placeholder row names a folder, which has nothing to play.
    const juce::File file (item->getUniqueName());
    if (! file.existsAsFile())
        return true;

    auto* player = AudioPlayer::getInstanceWithoutCreating();

    if (player != nullptr && isCurrentFile (*player, file))
        player->startOrStop (false);
    else
        loadAndPlay (file);

    return true;
}

void SamplePreviewer::stopOwnPreview()
{
    auto* player = AudioPlayer::getInstanceWithoutCreating();

    if (player != nullptr && isCurrentFile (*player, lastPreviewedFile) && player->isPlaying())
        player->startOrStop (false);
}
} // namespace padkit::browse
