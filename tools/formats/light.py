"""Light descriptions and the moveable lights of a place, as the 3D engine streams them."""
from .binary import f32, u32, i32

POINT, SPOT, DIRECTIONAL, AMBIENT, BOX_DIRECTIONAL = range(1, 6)


def light(kind, color=(1.0, 1.0, 1.0, 1.0), second=(0.0,) * 4, third=(0.0,) * 4, position=(0.0,) * 3,
          direction=(0.0,) * 3, range_=0.0, falloff=1.0, attenuation=(1.0, 0.0, 0.0), theta=0.0, phi=0.0):
    """104 bytes: the kind, three colours, position, direction, range, falloff, three attenuations, theta and phi."""
    return (u32(kind) + f32(*color, *second, *third, *position, *direction, range_, falloff, *attenuation, theta,
                            phi))


def optional_light(record):
    """A presence flag, then the record when there is one (`record` is None or the bytes of `light`)."""
    return u32(0) if record is None else u32(1) + record


def moveable_lights(entries):
    """A count, then each id (signed) and its optional light, as given: {id: record or None}."""
    return u32(len(entries)) + b"".join(i32(key) + optional_light(record) for key, record in entries.items())
