// The platform library of the interop test: the language enumeration, in its own assembly
// as in the game, so save files name a second library.
using System.Reflection;

[assembly: AssemblyVersion("1.0.0.0")]

namespace Numerate.Platform {
    public enum LanguageCode {
        English = 10,
        German = 15,
        Japanese = 22,
        Russian = 30,
        Unknown = 43,
    }
}
