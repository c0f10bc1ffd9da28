// IEditable marks an object as a text-entry target. The window finds a focused
// text field by a dynamic cast to it and records it as the engine's text focus.
#pragma once

class IEditable
{
public:
    virtual ~IEditable() = default;
};
