// A virtual getter/setter pair over one member, the shape of every player-data property.
#pragma once

#define ZV_PROPERTY(Type, Name, Initial) \
  public:                                \
    virtual Type get##Name() const {     \
        return m_##Name;                 \
    }                                    \
    virtual void set##Name(Type value) { \
        m_##Name = value;                \
    }                                    \
                                         \
  protected:                             \
    Type m_##Name = Initial;
