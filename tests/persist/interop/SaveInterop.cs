// The save record classes with the game's class and member names, and a small command:
//   Numerate.exe write CASE FILE [STYLE]  writes one of the fixed cases below with
//       BinaryFormatter; STYLE "typeless" leaves out member types where the format allows,
//       "simple" names libraries by their short names
//   Numerate.exe read FILE         reads FILE and prints every member, one "name=value" a line
// Floats print as their IEEE bits in hex and strings as their UTF-8 bytes in hex, so the
// test compares exact values; a record that an earlier member shares prints "=Member".
using System;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using Numerate.Platform;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable]
public class StatisticUnit {
    public float add, sub, mult, div;
    public StatisticUnit() {}
    public StatisticUnit(float a, float s, float m, float d) { add = a; sub = s; mult = m; div = d; }
}

public class DataController {
    [Serializable]
    public class DataFile {
        public bool sound;
        public bool rated;
        public bool tester;
        public int best_score;
        public int best_level;
        public int games_played;
        public string custom_language;
        public LanguageCode language;
        public StatisticUnit TotalAnswerTime;
        public StatisticUnit TotalSums;
        public StatisticUnit CorrectSums;
        public DataFile() { language = LanguageCode.Unknown; }
    }
}

public static class SaveInterop {
    static DataController.DataFile Case(string name) {
        var f = new DataController.DataFile();
        switch (name) {
            case "full":
                f.rated = true; f.tester = true;
                f.best_score = 4321; f.best_level = 17; f.games_played = 250;
                f.custom_language = "español";
                f.language = LanguageCode.English;
                f.TotalAnswerTime = new StatisticUnit(12.25f, 0.1f, 3.3333333f, 0.001f);
                f.TotalSums = new StatisticUnit(40, 30, 20, 10);
                f.CorrectSums = new StatisticUnit(39, 28, 20, 7);
                break;
            case "shared": {
                f.sound = true;
                f.best_score = -5; f.best_level = 2147483647; f.games_played = 1;
                var sb = new StringBuilder();
                for (int i = 0; i < 3000; i++) sb.Append("Жд日本語x");  // more than 16383 UTF-8 bytes
                f.custom_language = sb.ToString();
                f.language = LanguageCode.Japanese;
                f.TotalAnswerTime = new StatisticUnit(1.5f, 2.5f, 0, 0);
                f.TotalSums = new StatisticUnit(5, 6, 7, 8);
                f.CorrectSums = f.TotalSums;
                break;
            }
            case "nulls":
                f.sound = true;
                f.custom_language = null;
                f.language = LanguageCode.Russian;
                break;
            case "mixed":
                f.custom_language = "";
                f.TotalSums = new StatisticUnit(1, 0, 0, 0);
                f.CorrectSums = f.TotalSums;
                f.TotalAnswerTime = null;
                break;
            default:
                throw new ArgumentException("unknown case " + name);
        }
        return f;
    }

    static string Bits(float f) {
        return BitConverter.ToInt32(BitConverter.GetBytes(f), 0).ToString("x8");
    }

    static string Unit(StatisticUnit u, DataController.DataFile f, string member) {
        if (u == null) return "null";
        if (member != "TotalAnswerTime" && ReferenceEquals(u, f.TotalAnswerTime)) return "=TotalAnswerTime";
        if (member == "CorrectSums" && ReferenceEquals(u, f.TotalSums)) return "=TotalSums";
        return Bits(u.add) + "," + Bits(u.sub) + "," + Bits(u.mult) + "," + Bits(u.div);
    }

    static string Hex(string s) {
        if (s == null) return "null";
        return "\"" + BitConverter.ToString(Encoding.UTF8.GetBytes(s)).Replace("-", "").ToLowerInvariant() + "\"";
    }

    static int Main(string[] args) {
        var formatter = new BinaryFormatter();
        if ((args.Length == 3 || args.Length == 4) && args[0] == "write") {
            string style = args.Length == 4 ? args[3] : "";
            if (style == "typeless") formatter.TypeFormat = FormatterTypeStyle.TypesWhenNeeded;
            if (style == "simple") formatter.AssemblyFormat = FormatterAssemblyStyle.Simple;
            using (var stream = File.Create(args[2])) formatter.Serialize(stream, Case(args[1]));
            return 0;
        }
        if (args.Length == 2 && args[0] == "read") {
            DataController.DataFile f;
            using (var stream = File.OpenRead(args[1])) f = (DataController.DataFile)formatter.Deserialize(stream);
            var o = Console.Out;
            o.Write("sound=" + (f.sound ? "true" : "false") + "\n");
            o.Write("rated=" + (f.rated ? "true" : "false") + "\n");
            o.Write("tester=" + (f.tester ? "true" : "false") + "\n");
            o.Write("best_score=" + f.best_score + "\n");
            o.Write("best_level=" + f.best_level + "\n");
            o.Write("games_played=" + f.games_played + "\n");
            o.Write("custom_language=" + Hex(f.custom_language) + "\n");
            o.Write("language=" + (int)f.language + "\n");
            o.Write("TotalAnswerTime=" + Unit(f.TotalAnswerTime, f, "TotalAnswerTime") + "\n");
            o.Write("TotalSums=" + Unit(f.TotalSums, f, "TotalSums") + "\n");
            o.Write("CorrectSums=" + Unit(f.CorrectSums, f, "CorrectSums") + "\n");
            return 0;
        }
        Console.Error.WriteLine("usage: Numerate.exe write CASE FILE [typeless|simple] | read FILE");
        return 64;
    }
}
