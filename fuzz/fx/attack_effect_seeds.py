"""Seeds: attack-effect files of every flight kind, and attack-event descriptors, written by tools/formats/attack.py."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
from formats.attack import *  # noqa: E402,F403

out = Path(sys.argv[1])
kinds = [Straight(), Link(), Meteor(), Projectile(), Helix(), Missile()]
for index, kind in enumerate(kinds):
    flight = FlightHit("/effect/fly.amd", strategy=kind, hit_effect_file="/effect/hit.amd", hit_action="hit")
    (out / f"ate-{index}").write_bytes(AttackEffect(flight, emit_effect_count=index + 1).encode())
(out / "ate-short").write_bytes(AttackEffect(FlightHit(extended=False)).encode())
(out / "event").write_bytes(AttackEvent(AttackEffectDesc("/skill/a.ate", emit_host_socket_name="hand"),
                                        AccompaniedEffect("/effect/glow.amd")).encode())
(out / "event-short").write_bytes(AttackEvent(AttackEffectDesc(extended=False),
                                              virtual_targets=VirtualTargets(extended=False)).encode())
