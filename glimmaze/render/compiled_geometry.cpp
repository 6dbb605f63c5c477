/*
 * Compiles the drawing between Begin and End into a display list, remembered with a stamp so that
 * a caller can tell when to rebuild it.
 */
#include "glimmaze/render/compiled_geometry.h"

int g_drawStraightforward = 0;

bool CDisplayList::IsCompiledFor(unsigned long long stamp) const
{
    return m_compiled && m_stamp == stamp && glIsList(m_name);
}

void CDisplayList::Begin(unsigned long long stamp)
{
    if (m_name == 0 || !glIsList(m_name))
        m_name = glGenLists(1);
    m_stamp = stamp;
    // Call does nothing until End confirms the list.
    m_compiled = false;
    glNewList(m_name, GL_COMPILE);
}

void CDisplayList::End()
{
    glEndList();
    m_compiled = m_name != 0;
}

void CDisplayList::Call() const
{
    if (m_compiled)
        glCallList(m_name);
}

void CDisplayList::Release()
{
    if (m_name != 0)
        glDeleteLists(m_name, 1);
    m_name = 0;
    m_compiled = false;
}
