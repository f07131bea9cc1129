"""The wheel's one compiled part, pyrald._core, made by the CMake build of
this tree (target pyrald_python) for the Python that runs the build; the rest
of the package is python/pyrald. See pyproject.toml."""

import os
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = os.path.dirname(os.path.abspath(__file__))


def version():
    """The program's version, written once in CMakeLists.txt's project()."""
    with open(os.path.join(HERE, 'CMakeLists.txt')) as f:
        return re.search(r'project\(pyrald VERSION ([0-9.]+)', f.read()).group(1)


class CMakeExtension(Extension):
    def __init__(self, name):
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = os.path.abspath(os.path.join(self.build_temp, 'cmake'))
        jobs = os.environ.get('PYRALD_BUILD_JOBS', str(os.cpu_count() or 2))
        subprocess.run(['cmake', '-S', HERE, '-B', build, '-DCMAKE_BUILD_TYPE=Release', '-DPYRALD_TESTS=OFF',
                        '-DPython3_EXECUTABLE=' + sys.executable], check=True)
        subprocess.run(['cmake', '--build', build, '--target', 'pyrald_python', '-j', jobs], check=True)
        built = [n for n in os.listdir(os.path.join(build, 'python', 'pyrald')) if n.startswith('_core')]
        if len(built) != 1:
            raise RuntimeError('the CMake build made no single pyrald._core: %s' % built)
        target = self.get_ext_fullpath(ext.name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(build, 'python', 'pyrald', built[0]), target)


setup(version=version(), ext_modules=[CMakeExtension('pyrald._core')], cmdclass={'build_ext': CMakeBuild})
