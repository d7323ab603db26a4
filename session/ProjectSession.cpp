// The open project's session (see ProjectSession.h).
#include "ProjectSession.h"

// Builds the session's rooms over one set of parts; construction follows the header's declaration
// order, not this list, so reordering members there can pass on an unconstructed room.
TProjectSession::TProjectSession(const TProjectSessionParts& parts)
    : m_calculation(parts), m_projectStatus(parts, m_views), m_steps(parts, m_state, m_views, m_calculation),
      m_step1(parts, m_projectStatus), m_systems(parts, m_state, m_views, m_steps),
      m_setupCommands(parts, m_projectStatus, m_steps),
      m_lifeCycle(parts, m_state, m_views, m_projectStatus, m_steps, m_step1)
{
}
