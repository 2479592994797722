#pragma once

// Qt's font database lets go of the process's font configuration with its
// application object, loading it first when nothing had: a short-lived
// application object (the screen probe) would pay a full load only to throw
// it away, and the next one would load it all again.
namespace FontConfigKeeper
{
// Loads the configuration now and takes one reference on it, which the next
// application object's release consumes: the configuration stays loaded for
// the application object after it, whose release ends it.
void keepForNextApplication();
} // namespace FontConfigKeeper
