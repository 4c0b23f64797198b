"""Writes a definition for each emitter and move type into the folder given."""
import pathlib
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from formats.binary import write
from formats.particles import colors, definition

EXTRAS = [
    dict(bTrackFx=1, bSingleParticleAni=1, nAniPlaySpeed=9, fParSizeVar=0.2, fGravityMin=1, **colors((1, 2, 3), (4, 5, 6))),
    dict(nMotionToPath=1, nAlignToPath=1, nParticlePathInitPosType=2, fSpeedMax=900, fPathZoom=2, fPSLzoom=1.5),
    dict(bPathOrder=1, nEmitterSpeed=70, nParticleRandAngle=1, nParticleSizeRandType=3, fSizeRandom=1, nRctLeft=9),
    dict(nAbsrtactPsl=1, nDirMotion=1, BlendMode="D3DTOP_ADD", fParAlphaVar=0.9, fRadialAcc=3, fSysLife=1),
]
for emitter in range(5):
    for n, extra in enumerate(EXTRAS):
        keys = dict(nPosType=emitter, nMoveType=(emitter + n) % 3, fParticleLifeMin=0.1, fParticleLifeMax=0.6, fPointX1=99)
        write(sys.argv[1], f"{emitter}-{n}.psl", definition(["a.png"], version=n + 1, **keys, **extra))
