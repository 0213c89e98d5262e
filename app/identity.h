#ifndef IDENTITY_H
#define IDENTITY_H

// Gives the running application its name, its version (read from its own executable),
// its organisation, its desktop id and its window icon. Call once, right after creating the
// application.
void applyApplicationIdentity();

#endif // IDENTITY_H
